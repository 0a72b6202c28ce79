#include "gfx/display.h"

#include <memory>
#include <mutex>

#include "engine/core.h"
#include "engine/lifecycle.h"
#include "gfx/image.h"
#include "platform/window_backend.h"

using namespace quillo;

namespace {

WindowBackend* gOutput = nullptr;
std::unique_ptr<CDisplay> gDisplay;

}  // namespace

namespace quillo {

// --- CDisplay ---------------------------------------------------------------

int CDisplay::start(bool windowed) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    if (!out_ || !out_->openDisplay(windowed))
        return -1;
    MeasureKeyColors();
    return 0;
}

void CDisplay::stop() {
    std::lock_guard<EngineLock> lk(DisplayLock());
    if (out_)
        out_->closeDisplay();
}

int CDisplay::showFrame() {
    std::lock_guard<EngineLock> lk(DisplayLock());
    if (!out_)
        return -1;
    return out_->present(DisplayScreenPixels());
}

void DisplaySetOutput(WindowBackend* out) {
    gOutput = out;
    SetSurfaceMessageOutput(out);
}

void DisplayPrepare() {
    ImagesStarted();
    MeasureKeyColors();
}

}  // namespace quillo

int DOB_DisplayStart(bool windowed) {
    // The image table frees its images at the engine teardown.
    ImagesStarted();
    gDisplay = std::make_unique<CDisplay>(gOutput);
    int r = gDisplay->start(windowed);
    if (r != 0) {
        if (gOutput)
            gOutput->showMessage("Failed initializing DirectDraw.", "DirectDraw Error");
        return r;
    }
    {
        // The screen image's surface: the same buffer for the whole process,
        // so its pixels and its handle survive display restarts. The game may
        // already be drawing on it (it starts with the window).
        std::lock_guard<EngineLock> lk(DisplayLock());
        if (!DisplayScreenSurface().created())
            RestoreImageSurface(DisplayScreenSurface());
    }
    // The screen image's handle is the game's to register, at its first use:
    // the game numbers its images from its own start.
    return 0;
}

void DOB_DisplayStop() {
    if (!gDisplay)
        return;
    {
        std::lock_guard<EngineLock> lk(DisplayLock());
        DisplayScreenSurface().release();
    }
    gDisplay->stop();
    gDisplay.reset();
}

int DOB_DisplayShowFrame() {
    return gDisplay ? gDisplay->showFrame() : -1;
}

int DOB_DisplayRestore() {
    MeasureKeyColors();
    return 0;
}
