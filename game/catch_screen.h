#pragma once
// The catch screen that ends every caught sequence.

#include "gfx/image.h"

namespace quillo {

// Darkens `image` (the screen image), shows the catch picture over it and
// waits for a key or a click on its button: 0, or -1 for the quit event.
int ShowCatchScreen(DOB_IMAGE image);

}  // namespace quillo
