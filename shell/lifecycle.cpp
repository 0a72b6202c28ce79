#include "shell/lifecycle.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <string>

#include "engine/core.h"

using namespace quillo;

namespace quillo {

void PrintTextLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void EngineTeardown() {
    static std::mutex once;
    std::lock_guard<std::mutex> lk(once);
    EngineState& e = Engine();
    if (e.teardownDone.load() == 1)
        return;
    TeardownSubsystems();
    e.teardownDone.store(1, std::memory_order_release);
}

void GameThreadMain(const std::function<void()>& play) {
    EngineState& e = Engine();
    e.gameThread.store(std::this_thread::get_id(), std::memory_order_release);
    e.timeBase.store(EngineClockNow(), std::memory_order_release);
    e.running.store(1, std::memory_order_release);
    e.idle.store(0, std::memory_order_release);
    try {
        play();
        EngineTeardown();
    } catch (const TextException& t) {
        // No message box: the window closes and the shutdown runs the
        // teardown. The text goes to stderr, the one line a player's report
        // needs.
        PrintTextLine(t.text);
    } catch (const GameThreadStop&) {
        // The window side stopped the game; it runs the teardown itself.
    } catch (const std::exception&) {
        // Anything else ends the game as quietly as a text exception.
    }
    if (e.window)
        e.window->post({Msg::GameEnded, 0, 0});
}

}  // namespace quillo
