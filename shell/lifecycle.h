#pragma once
// The game thread's body and the engine teardown.

#include <functional>
#include <string>

#include "engine/lifecycle.h"

namespace quillo {

// Runs one game thread from start to end on the calling thread: time base,
// running flag, idle flag, then `play` and the engine teardown inside the guard
// that ends the game on a text exception (its text printed on stderr, no
// message box), then tells the window the game has ended.
void GameThreadMain(const std::function<void()>& play);

// Prints the text on stderr as one line (line breaks become spaces).
void PrintTextLine(std::string text);

// Frees everything the engine holds; runs at most once per engine start.
void EngineTeardown();

}  // namespace quillo
