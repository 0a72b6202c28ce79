#pragma once
// Runs test code as the game thread of a headless engine, as game code runs.

#include <functional>

#include "shell/harness.h"

namespace quillo::test {

inline void InGame(const std::function<void()>& body) {
    HeadlessSession s;
    s.run(body);
}

}  // namespace quillo::test
