#include "gfx/display.h"

#include <mutex>

#include "engine/core.h"
#include "platform/window_backend.h"

using namespace quillo;

namespace {

WindowBackend* gOutput = nullptr;
std::unique_ptr<CDisplay> gDisplay;

std::vector<uint16_t>& screenBuffer() {
    static std::vector<uint16_t> buf(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    return buf;
}

}  // namespace

namespace quillo {

int CDisplay::start(bool windowed) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    if (!out_ || !out_->openDisplay(windowed))
        return -1;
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
}

CDisplay* DisplayGet() {
    return gDisplay.get();
}

uint16_t* DisplayScreenPixels() {
    return screenBuffer().data();
}

}  // namespace quillo

int DOB_DisplayStart(bool windowed) {
    gDisplay = std::make_unique<CDisplay>(gOutput);
    int r = gDisplay->start(windowed);
    if (r != 0 && gOutput)
        gOutput->showMessage("Failed initializing DirectDraw.", "DirectDraw Error");
    return r;
}

void DOB_DisplayStop() {
    if (!gDisplay)
        return;
    gDisplay->stop();
    gDisplay.reset();
}

int DOB_DisplayShowFrame() {
    return gDisplay ? gDisplay->showFrame() : -1;
}

int DOB_DisplayTick() {
    return DOB_DisplayShowFrame();
}

int DOB_DisplayRestore() {
    return 0;
}

int UpdateBounds() {
    return 0;
}

int ResetPalette() {
    return 0;
}
