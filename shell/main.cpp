// Quillo: the program's entry point.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core.h"
#include "engine/events.h"
#include "gfx/display.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "shell/app.h"
#include "shell/lifecycle.h"

#ifndef QUILLO_VERSION
#define QUILLO_VERSION "0"
#endif

namespace {

void usage() {
    std::printf(
        "Usage: quillo [options]\n"
        "  --headless      run without a window (no display needed)\n"
        "  --help          show this help and exit\n"
        "  --version       show the version and exit\n");
}

// Until the menu exists: a frame loop that ends on Esc or after a while.
void placeholderGame() {
    DOB_PresentStart();
    uint16_t* px = quillo::DisplayScreenPixels();
    for (int frame = 0; frame < 300; ++frame) {
        for (int y = 0; y < quillo::kScreenHeight; ++y)
            for (int x = 0; x < quillo::kScreenWidth; ++x)
                px[y * quillo::kScreenWidth + x] =
                    static_cast<uint16_t>(((x >> 4) << 11) | (((y + frame) & 63) << 5) | 12);
        int ev = DOB_EventGet();
        if (ev == quillo::kEvEscapeKey || ev == quillo::kEvQuit)
            break;
        DOB_Sleep(16);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage();
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("quillo %s\n", QUILLO_VERSION);
            return 0;
        }
        if (!std::strcmp(argv[i], "--headless")) {
            headless = true;
            continue;
        }
        std::fprintf(stderr, "quillo: unknown option '%s'\n", argv[i]);
        usage();
        return 2;
    }
    (void)headless;
    auto clock = quillo::makeRealClock();
    quillo::HeadlessBackend backend;
    quillo::Application app(backend, *clock);
    return app.run(placeholderGame, quillo::WindowConfig{});
}
