#pragma once
// The screens around play: the loading bar, the pause screen and the
// game-over picture.

namespace quillo {

// Shows the loading bar at `percent` (0..100) and presents it. Each step
// comes at least 30 ms after the previous one. The two bar pictures are
// loaded on first use and kept for the rest of the engine run.
int ShowLoading(int percent);

// Darkens the frame, shows the pause picture with its tune and waits for a key
// or a click on its button: 0 to play on, -1 for the quit event.
int ShowPause(int pauseTune);

// The same wait over the game-over picture with its tune.
int ShowGameOver(int gameOverTune);

}  // namespace quillo
