#pragma once
// The display: owns the 640 x 480 screen image surface and puts finished
// frames on the platform window.

#include <cstdint>
#include <memory>
#include <vector>

namespace quillo {

class WindowBackend;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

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
CDisplay* DisplayGet();

// The screen image's pixel buffer, 640 x 480 RGB 5-6-5; it lives from the
// first display start to the end of the process and keeps its pixels across
// display restarts.
uint16_t* DisplayScreenPixels();

}  // namespace quillo

int DOB_DisplayStart(bool windowed);
void DOB_DisplayStop();
int DOB_DisplayShowFrame();
int DOB_DisplayTick();
int DOB_DisplayRestore();
int UpdateBounds();
int ResetPalette();
