/*
 * Maps keys to event codes and keeps the game's event queue, a deque of codes guarded by
 * EventQueueLock. DOB_EventPost appends codes, and the game thread takes them one at a time with
 * DOB_EventGet, which is also a stop point and asks the window to present after each read. Every
 * DOB_ call here returns 0 or nullptr, or does nothing, while the engine is not running.
 */
#include "engine/events.h"

#include <cstdlib>
#include <deque>
#include <mutex>

#include "engine/core.h"

using namespace quillo;

namespace {

const char kUnknownType[] = "Mouse events parsing. Unknown message type.";

std::deque<int32_t>& queue() {
    static std::deque<int32_t> q;
    return q;
}

const DobKeyCodes kKeyCodes = {
    {DOB_SELECT, DOB_LEFT, DOB_RIGHT, DOB_UP, DOB_DOWN, DOB_KEY_HIDE, DOB_KEY_PAUSE, DOB_KEYC}};

}  // namespace

namespace quillo {

// Names starting with DOB_EVENT_USER use the number after the prefix, e.g. DOB_EVENT_USER3 gives
// DobEventUser(3); atoi gives 0 when no digits follow. Other unknown names throw TextException.
int32_t ParseEventTypeName(const std::string& name) {
    static const std::string kUser = "DOB_EVENT_USER";
    if (name.compare(0, kUser.size(), kUser) == 0) {
        int n = std::atoi(name.c_str() + kUser.size());
        return DobEventUser(n);
    }
    if (name == "DOB_EVENT_KEYDOWN")
        return DOB_EVENT_KEYDOWN;
    if (name == "DOB_EVENT_SYSTEM")
        return DOB_EVENT_SYSTEM;
    ThrowText(kUnknownType);
}

// Unknown names throw the same text as unknown types.
int32_t ParseEventCodeName(const std::string& name) {
    static const struct {
        const char* name;
        int32_t code;
    } kCodes[] = {
        {"DOB_KEYC", DOB_KEYC},     {"DOB_LEFT", DOB_LEFT},
        {"DOB_RIGHT", DOB_RIGHT},   {"DOB_UP", DOB_UP},
        {"DOB_DOWN", DOB_DOWN},     {"VESKO_SITE_FEEDBACK_SHOW", VESKO_SITE_FEEDBACK_SHOW},
        {"DOB_SELECT", DOB_SELECT}, {"DOB_MOUSESTANDART", DOB_MOUSESTANDART}};
    for (const auto& c : kCodes)
        if (name == c.name)
            return c.code;
    ThrowText(kUnknownType);
}

namespace {

// Keys that mean the same pressed and released: select, the arrows, pause
// (B) and hide (C). 0 for any other key.
int32_t pressAndReleaseCode(int vkey) {
    switch (vkey) {
        case vk::Enter:
        case vk::Space:
            return DOB_SELECT;
        case vk::Left:
            return DOB_LEFT;
        case vk::Up:
            return DOB_UP;
        case vk::Right:
            return DOB_RIGHT;
        case vk::Down:
            return DOB_DOWN;
        case vk::B:
        case vk::Numpad2:
            return DOB_KEY_PAUSE;
        case vk::C:
        case vk::Numpad3:
            return DOB_KEY_HIDE;
        default:
            return 0;
    }
}

}  // namespace

// In raw mode every key, repeats included, posts DOB_EVENT_KEYDOWN plus its virtual key. Otherwise
// a key equal to last_ is dropped as auto-repeat, and Y closes the window. Escape, P and F1 post
// only on press, because pressAndReleaseCode gives 0 for them and keyUp then posts nothing.
KeyMapper::Result KeyMapper::keyDown(int vkey, bool rawMode) {
    if (rawMode)
        return {Action::Post, DOB_EVENT_KEYDOWN + vkey};
    if (vkey == last_)
        return {};  // auto-repeat of the held key
    if (vkey == vk::Y)
        return {Action::CloseWindow, 0};
    int32_t code = pressAndReleaseCode(vkey);
    if (vkey == vk::Escape)
        code = DOB_KEYC;
    else if (vkey == vk::P || vkey == vk::F1)  // pause keys that only count pressed
        code = DOB_KEY_PAUSE;
    if (code == 0)
        return {};
    last_ = vkey;
    return {Action::Post, DOB_EVENT_KEYDOWN | code};
}

KeyMapper::Result KeyMapper::keyUp(int vkey) {
    // Any release clears last_, so the next press of any key, the same one included, posts again.
    last_ = -1;
    int32_t code = pressAndReleaseCode(vkey);
    if (code == 0)
        return {};
    return {Action::Post, DOB_EVENT_KEYUP | code};
}

void EventQueueClear() {
    std::lock_guard<EngineLock> lk(EventQueueLock());
    queue().clear();
}

size_t EventQueueSize() {
    std::lock_guard<EngineLock> lk(EventQueueLock());
    return queue().size();
}

void SetRawKeys(bool on) {
    if (EngineRunning() && Engine().window)
        Engine().window->post({on ? Msg::RawKeyOn : Msg::RawKeyOff, 0, 0});
}

bool PointerOverRegion() {
    return Engine().handCursor.load(std::memory_order_acquire) != 0;
}

}  // namespace quillo

int32_t DOB_EventGet() {
    if (!EngineRunning())
        return 0;
    GameThreadCheckpoint();
    int32_t ev = 0;
    {
        // While the window has no focus the window thread holds this lock, so
        // the game thread waits here until focus comes back.
        std::lock_guard<EngineLock> lk(EventQueueLock());
        if (!queue().empty()) {
            ev = queue().front();
            queue().pop_front();
        }
    }
    // A pause-key event returns at once; every other read, an empty one included, waits until the
    // window has presented.
    if (ev != kEvPauseKey && EngineRunning() && Engine().window)
        Engine().window->sendPresent();
    return ev;
}

void DOB_EventPost(int32_t code) {
    if (!EngineRunning())
        return;
    std::lock_guard<EngineLock> lk(EventQueueLock());
    queue().push_back(code);
}

void DOB_EventPostPair(int32_t type, int32_t code) {
    DOB_EventPost(type | code);
}

int32_t DOB_KeyStateGet(int32_t lastEvent) {
    if (!EngineRunning())
        return 0;
    uint32_t held = Engine().heldArrows.load(std::memory_order_acquire);
    int32_t bits = 0;
    // Bit 1 comes from the event just read rather than from held state. Bits 2, 4, 8 and 16 are
    // left, right, up and down from heldArrows, where bit i stands for virtual key 37 + i. For
    // example, left and down held give 2 | 16 = 18.
    if (lastEvent == kEvSelectKey)
        bits |= 1;
    if (held & (1u << (vk::Left - vk::Left)))
        bits |= 2;
    if (held & (1u << (vk::Right - vk::Left)))
        bits |= 4;
    if (held & (1u << (vk::Up - vk::Left)))
        bits |= 8;
    if (held & (1u << (vk::Down - vk::Left)))
        bits |= 16;
    return bits;
}

const DobKeyCodes* DOB_KeyCodesGet() {
    if (!EngineRunning())
        return nullptr;
    return &kKeyCodes;
}
