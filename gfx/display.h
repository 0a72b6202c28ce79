#pragma once
// The display: puts the 640 x 480 screen image on the platform window and
// provides the surfaces behind every image. Surfaces are software ones over
// the images' own RGB 5-6-5 buffers, so nothing is lost when the display is
// restarted; the display also measures the pixel values the three key
// colours (magenta, black, white) produce.

#include <cstdint>

#include "gfx/image_surface.h"

namespace quillo {

class WindowBackend;

class CDisplay {
  public:
    explicit CDisplay(WindowBackend* out) : out_(out) {}
    int start(bool windowed);
    void stop();
    int showFrame();
    WindowBackend* output() const { return out_; }

  private:
    WindowBackend* out_;
};

// Which platform window the display presents on (window thread, at start).
void DisplaySetOutput(WindowBackend* out);

// Readies what pictures need before any display opens (the key colours), so
// that the game can load its pictures while the window is being made.
void DisplayPrepare();

}  // namespace quillo

int DOB_DisplayStart(bool windowed);
void DOB_DisplayStop();
int DOB_DisplayShowFrame();
int DOB_DisplayRestore();
