/*
 * Both tests always answer -1, the no-screen result.
 */
#include "engine/screens.h"

namespace quillo {

int ScreensHoverTest() {
    return -1;
}
int ScreensClickTest() {
    return -1;
}

}  // namespace quillo
