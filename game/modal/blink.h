#pragma once
// The press animation every button of the game shares.

#include <functional>

namespace quillo {

// Three times: the lit look, shown for 100 ms, then the plain look, shown for
// 100 ms. `show(true)` draws the lit look on the screen image, `show(false)`
// the plain one.
void BlinkButton(const std::function<void(bool lit)>& show);

}  // namespace quillo
