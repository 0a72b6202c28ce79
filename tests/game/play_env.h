#pragma once
// Whole game runs over a fixture level: a level without pictures whose
// target and time limit each test chooses, an observer that records the run
// and lets a test act at its moments, and a private score store.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events.h"
#include "game/game_run.h"
#include "game/gauges.h"
#include "game/level.h"
#include "game_env.h"

namespace gt {

struct LevelSpec {
    int target = 1000;
    int timeLimitMs = 100000;
};

class FixtureLevel : public quillo::CLevel {
  public:
    FixtureLevel(quillo::CScene& scene, quillo::CObjectStore& store, const LevelSpec& spec)
        : CLevel(scene, store) {
        walkMinX = 0;
        walkMinY = 250;
        walkMaxX = 534;
        walkMaxY = 400;
        startX = 100;
        startY = 300;
        targetPoints = spec.target;
        timeLimit = spec.timeLimitMs;
        crabFolder = 0;
        width = 640;
    }
};

struct ScreenMark {
    std::string name;
    bool on;
    bool operator==(const ScreenMark&) const = default;
};

// Records the run; each hook, when set, acts at its moment on the game thread.
class Recorder final : public quillo::PlayObserver {
  public:
    std::function<void(quillo::GameSession&, int frame)> onFrame;
    std::function<void(const std::string& screen)> onScreen;
    std::function<void(int level)> onLevel;
    // On the window thread after each frame shown.
    std::function<void()> onPresent;

    std::vector<ScreenMark> screens;
    std::vector<int> levels;
    int frames = 0;
    int resultValue = 99, total = -1;

    bool entered(const std::string& name) const {
        for (const ScreenMark& m : screens)
            if (m.name == name && m.on)
                return true;
        return false;
    }

    void screen(const char* name, bool on) override {
        screens.push_back({name, on});
        if (on && onScreen)
            onScreen(name);
        if (on && std::string(name) == "high scores") {
            // Enter ends the name entry (a raw key there), select leaves.
            DOB_EventPost(quillo::DOB_EVENT_KEYDOWN | quillo::vk::Enter);
            DOB_EventPost(quillo::kEvSelectKey);
        }
    }
    void levelLoaded(int level) override {
        levels.push_back(level);
        if (onLevel)
            onLevel(level);
    }
    void frame(quillo::GameSession& g) override {
        ++frames;
        if (onFrame)
            onFrame(g, frames);
    }
    void result(int r, int t) override {
        resultValue = r;
        total = t;
    }
};

// A private data folder for the score store.
class ScoreDir {
  public:
    ScoreDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quillo-run-XXXXXX").string();
        root_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
        setenv("QUILLO_DATA_DIR", root_.c_str(), 1);
    }
    ~ScoreDir() {
        unsetenv("QUILLO_DATA_DIR");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    std::string root_;
};

// Plays GameRun over fixture levels (every level index gets `spec`). The
// level-complete screen is closed with Enter, pressed only while no event is
// waiting so that no key is left over; the high-score screen by the recorder.
inline int PlayFixture(quillo::HeadlessSession& s, Recorder& rec, const LevelSpec& spec,
                       const std::function<void(quillo::GameSession&)>& after = {}) {
    ScoreDir scores;
    int result = 99;
    s.onPresent([&](int) {
        if (rec.onPresent)
            rec.onPresent();
        const std::string now = DOB_ScreenGetCurrent();
        if (now == "LevelOver_Scr" && quillo::EventQueueSize() == 0)
            s.press(quillo::vk::Enter);
    });
    RunGame(s, [&] {
        quillo::GameSession game;
        quillo::GameObjectsCreate(game);
        game.makeLevel = [&](int, quillo::CScene& sc, quillo::CObjectStore& st,
                             quillo::LoadingSteps) -> std::unique_ptr<quillo::CLevel> {
            return std::make_unique<FixtureLevel>(sc, st, spec);
        };
        game.observer = &rec;
        result = quillo::GameRun(game);
        if (after)
            after(game);
        quillo::GameObjectsDelete(game);
    });
    return result;
}

}  // namespace gt
