// Any bytes as the help viewer's first page (named "index.hvl" and "2.hvl",
// so links between the two load it again): the viewer lays the page out,
// draws it, scrolls and follows its links without a crash, an overflow or a
// read outside a picture, and its view position stays on the page.
//
// The page's pictures come from a small pack made here: "A.BMP" 16 x 16,
// "S.BMP" a strip 64 x 8, "F.BMP" a font of 95 glyphs 2 x 6, "T.BMP" 2 x 2 (pictures of odd
// width end the process by the image rules).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/resources.h"
#include "frontend/help/help_view.h"
#include "gfx/image.h"
#include "platform/clock.h"

namespace {

using Action = quillo::HelpView::Action;

// A view smaller than the screen, away from the canvas's corner (quicker to
// draw, and the clipping at every edge is checked).
constexpr int kViewX = 20, kViewY = 10, kViewW = 200, kViewH = 150;

void put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A 24-bit bitmap in stripes of colour.
std::vector<unsigned char> bitmap(int w, int h) {
    const uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    std::vector<unsigned char> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, 54 + row * static_cast<uint32_t>(h));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(w));
    put32(b, static_cast<uint32_t>(h));
    put16(b, 1);
    put16(b, 24);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.push_back(static_cast<unsigned char>(x * 37));
            b.push_back(static_cast<unsigned char>(y * 53));
            b.push_back(static_cast<unsigned char>((x + y) & 1 ? 0xFF : 0));
        }
        b.resize(b.size() + (row - static_cast<uint32_t>(w) * 3), 0);
    }
    return b;
}

struct Fixture {
    std::vector<unsigned char> a = bitmap(16, 16), f = bitmap(190, 6), s = bitmap(64, 8),
                               t = bitmap(2, 2);
    std::unique_ptr<quillo::Clock> clock = quillo::MakeVirtualClock();
    DOB_IMAGE canvas = 0;

    Fixture() {
        quillo::Engine().running.store(1);
        quillo::Engine().clock = clock.get();
        canvas = DOB_ImageCreateEmpty(kViewX + kViewW + 20, kViewY + kViewH + 10);
        if (canvas <= 0)
            std::abort();
    }
};

void checkView(const quillo::HelpView& v) {
    if (v.error())
        return;
    if (v.viewPosY() < 0 || (v.pageHeight() > kViewH && v.viewPosY() > v.pageHeight() - kViewH) ||
        (v.pageHeight() <= kViewH && v.viewPosY() != 0))
        __builtin_trap();  // the view left the page
    if (v.focusedLink() < -1 || v.focusedLink() >= v.linkCount())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fx;
    auto entry = [](const char* name, const unsigned char* b, size_t n) {
        const bool bmp = name[std::strlen(name) - 1] == 'P';
        return quillo::ResourceEntry{
            name, b, b + n, bmp ? quillo::ResourceKind::Bitmap : quillo::ResourceKind::Binary};
    };
    const quillo::ResourceEntry entries[] = {
        entry("2.HVL", data, size),
        entry("A.BMP", fx.a.data(), fx.a.size()),
        entry("F.BMP", fx.f.data(), fx.f.size()),
        entry("INDEX.HVL", data, size),
        entry("S.BMP", fx.s.data(), fx.s.size()),
        entry("T.BMP", fx.t.data(), fx.t.size()),
    };
    const quillo::ResourcePack pack{entries, sizeof entries / sizeof entries[0]};
    if (!quillo::InstallResourcePack(&pack))
        std::abort();
    {
        quillo::HelpView view(fx.canvas, kViewX, kViewY, kViewW, kViewH, 4096, "index.hvl");
        const Action script[] = {Action::Idle, Action::Down,  Action::Down,   Action::Up,
                                 Action::Idle, Action::Right, Action::Idle,   Action::Down,
                                 Action::Left, Action::Up,    Action::Select, Action::Exit};
        for (Action a : script) {
            fx.clock->sleepMs(600);  // past the guard against a repeated key
            if (view.Step(a))
                break;
            checkView(view);
        }
    }
    quillo::InstallResourcePack(nullptr);
    return 0;
}
