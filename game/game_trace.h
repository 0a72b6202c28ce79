#pragma once
// The trace of a run as JSON lines: screens entered and left, levels loaded,
// each frame of play (crab, gauges, scroll), sounds and tunes started and
// stopped, and the result. Every line carries the game clock "t" in ms.
//
//   {"t":1830,"ev":"screen","name":"pause","on":1}
//   {"t":1830,"ev":"level","n":0}
//   {"t":1890,"ev":"frame","x":40,"y":300,"state":9,"energy":70.2000,
//    "danger":0.2000,"points":0,"left":89940,"scroll":0}
//   {"t":1900,"ev":"sound","name":"DATA/SOUNDS/eat.ogg","on":1}
//   {"t":9000,"ev":"tune","name":"data/music/pause.mid","on":0}
//   {"t":9500,"ev":"result","value":0,"total":0}
//
// Sounds and tunes are traced by standing in for the audio devices (nothing
// is heard; every sound lasts 300 ms of game time), so a headless run with a
// script and a seed writes the same trace byte for byte every time.

#include <cstdio>
#include <string>

#include "game/game_run.h"
#include "platform/audio/audio_device.h"

namespace quillo {

class GameTrace final : public PlayObserver {
  public:
    explicit GameTrace(std::FILE* out) : out_(out) {}

    void screen(const char* name, bool entered) override;
    void levelLoaded(int level) override;
    void frame(GameSession& game) override;
    void result(int result, int total) override;
    void audio(const char* kind, const std::string& name, bool on);
    // The end of the run as the shell saw it ("closed": the window closed
    // before the game ended).
    void end(const char* how);

    // Silent audio devices that write every start and stop here.
    AudioDevices devices();

  private:
    void line(const std::string& body);
    std::FILE* out_;
};

}  // namespace quillo
