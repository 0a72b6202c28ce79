#pragma once
// A crab on the game thread of a headless session, driven frame by frame as
// the play loop drives it: one event per frame (which presents), the held
// keys as input bits (the C key alone as the hide request), one update and
// one paced draw.

#include <memory>

#include "crab_env.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "game/crab.h"
#include "shell/harness.h"

namespace gametest {

// Writes the crab's pictures and runs `body` with the recorded sounds.
template <typename F>
void WithCrabPictures(F body) {
    FixtureFilesOnly onlyFixtures;
    quillo::testing::TempWorkDir dir;
    WriteCrabStrips(dir, "data/level_0/");
    RecordedAudio audio;
    quillo::HeadlessSession s;
    s.run([&] { body(s, audio.log); });
}

// A mask of the crab's box: solid where `solid` says so, magenta elsewhere.
inline DOB_IMAGE MakeMask(const std::function<bool(int x, int y)>& solid) {
    DOB_IMAGE m = DOB_ImageCreateEmpty(kCrabW, kCrabH);
    DOB_ImageFill(m, kMagenta);
    for (int y = 0; y < kCrabH; ++y)
        for (int x = 0; x < kCrabW; ++x)
            if (solid(x, y))
                DOB_ImageFillRect(m, x, y, 1, 1, kBlack);
    return m;
}

struct CrabRig {
    quillo::HeadlessSession& session;
    World world;
    std::unique_ptr<quillo::CCrab> crab;

    // Level 0's walk box and a crab with solid masks at (x, y).
    CrabRig(quillo::HeadlessSession& s, int x, int y) : session(s) {
        world.gauges.StartLevel(100000, 500);
        crab = std::make_unique<quillo::CCrab>(world.scene, world.store, world.gauges, world.sounds,
                                               5, 0);
        crab->SetWalkBox(1, 200, 3734, 410);
        crab->SetPosition(x, y);
        auto all = [](int, int) { return true; };
        crab->SetMasks(MakeMask(all), MakeMask(all));
    }

    // One play frame; returns the input bits the crab was given.
    int frame() {
        const int32_t e = DOB_EventGet();
        int input = DOB_KeyStateGet(e);
        if (e == (quillo::DOB_EVENT_KEYDOWN | quillo::DOB_KEY_HIDE))
            input = quillo::kInputHide;
        crab->CrabSetInput(input);
        crab->CrabUpdate();
        crab->CrabDraw();
        return input;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Holds or releases a key; the next frame's event sees it.
    void hold(int vkey) { session.keyDown(vkey); }
    void release(int vkey) { session.keyUp(vkey); }
    // Presses and releases a key: its key-down event is the next frame's.
    void tap(int vkey) {
        while (quillo::EventQueueSize() > 0)
            DOB_EventGet();
        session.press(vkey);
        DOB_ScreenUpdate();  // a round trip: the window thread has queued it
    }
    int key() const { return crab->state() & quillo::kCrabAnimationKey; }
};

}  // namespace gametest
