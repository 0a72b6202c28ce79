#pragma once
// Responsive screens: mouse regions given by colour masks.

#include <cstdint>

namespace quillo {

// Window thread: the hover and click tests at the stored pointer position.
// Hover: -1 no screen, 0 handled, 1 colour without region.
// Click: -1 no screen, 0 posted, 1 colour without region, or 0x1000002.
int ScreensHoverTest();
int ScreensClickTest();

}  // namespace quillo
