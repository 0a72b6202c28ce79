/*
 * Turns gamepad events into key messages. The four action buttons post Enter, C, P and Escape on
 * each change of state. The d-pad and stick directions of every pad are merged into one set of
 * held arrows. Each pad's d-pad and stick bits live in pads_, and update compares their union with
 * held_, posting only the arrows that changed. As a result, two pads holding Left give a single
 * KeyDown.
 */
#include "platform/gamepad.h"

#include <cstdlib>

#include "platform/virtual_keys.h"

namespace quillo {
namespace {

constexpr int kLeft = 1, kUp = 2, kRight = 4, kDown = 8;

int arrowBit(PadButton b) {
    switch (b) {
        case PadButton::Left:
            return kLeft;
        case PadButton::Up:
            return kUp;
        case PadButton::Right:
            return kRight;
        case PadButton::Down:
            return kDown;
        default:
            return 0;
    }
}

int keyOf(PadButton b) {
    switch (b) {
        case PadButton::A:
            return vk::Enter;
        case PadButton::B:
            return vk::C;
        case PadButton::Start:
            return vk::P;
        case PadButton::Back:
            return vk::Escape;
        default:
            return 0;
    }
}

}  // namespace

void GamepadMapper::button(int pad, PadButton b, bool down, MessageSink& sink) {
    // operator[] adds an entry for a pad on its first event.
    Pad& p = pads_[pad];
    if (int bit = arrowBit(b)) {
        p.dpad = down ? (p.dpad | bit) : (p.dpad & ~bit);
        update(sink);
        return;
    }
    int vkey = keyOf(b);
    if (vkey == 0)
        return;
    int bit = 1 << static_cast<int>(b);
    // Repeated presses or releases post nothing, so downs and ups stay paired.
    bool wasDown = (p.buttons & bit) != 0;
    if (down == wasDown)
        return;
    p.buttons = down ? (p.buttons | bit) : (p.buttons & ~bit);
    sink.post({down ? Msg::KeyDown : Msg::KeyUp, vkey, 0});
}

void GamepadMapper::stickAxis(Pad& p, int negBit, int posBit, int value) {
    // Applies hysteresis between kStickOff and kStickOn. Inside that band the direction keeps its
    // state, except that a value on the other side of zero drops it.
    int now = p.stick & (negBit | posBit);
    int want = now;
    if (value <= -kStickOn)
        want = negBit;
    else if (value >= kStickOn)
        want = posBit;
    else if (std::abs(value) < kStickOff)
        want = 0;
    else if ((now == negBit && value > 0) || (now == posBit && value < 0))
        want = 0;  // crossed the middle without passing the release band
    p.stick = (p.stick & ~(negBit | posBit)) | want;
}

void GamepadMapper::axis(int pad, PadAxis a, int value, MessageSink& sink) {
    if (a == PadAxis::Other)
        return;
    Pad& p = pads_[pad];
    if (a == PadAxis::LeftX)
        stickAxis(p, kLeft, kRight, value);
    else
        stickAxis(p, kUp, kDown, value);
    update(sink);
}

void GamepadMapper::removed(int pad, MessageSink& sink) {
    auto it = pads_.find(pad);
    if (it == pads_.end())
        return;
    // The pad's buttons are released first, while its entry still exists. Erasing the entry then
    // lets update release any arrows that no other pad still holds.
    for (PadButton b : {PadButton::A, PadButton::B, PadButton::Start, PadButton::Back})
        button(pad, b, false, sink);
    pads_.erase(pad);
    update(sink);
}

void GamepadMapper::update(MessageSink& sink) {
    int held = 0;
    for (const auto& [id, p] : pads_)
        held |= p.dpad | p.stick;
    // Releases first, so a stick swung from down to up never holds both.
    for (int i = 0; i < 4; ++i)
        if ((held_ & ~held) & (1 << i))
            sink.post({Msg::KeyUp, vk::Left + i, 0});
    for (int i = 0; i < 4; ++i)
        if ((held & ~held_) & (1 << i))
            sink.post({Msg::KeyDown, vk::Left + i, 0});
    held_ = held;
}

}  // namespace quillo
