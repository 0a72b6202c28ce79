#pragma once
// What the front-end tests share: a private data folder for the score store
// and a private working directory (for page files), and pixel checks on the
// screen image.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"

namespace fe {

class TempDirs {
  public:
    TempDirs() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quillo-fe-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        EXPECT_NE(made, nullptr);
        root = tmpl;
        data = root / "data";
        work = root / "work";
        std::filesystem::create_directories(work);
        setenv("QUILLO_DATA_DIR", data.c_str(), 1);
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(work);
    }
    ~TempDirs() {
        std::filesystem::current_path(oldCwd_);
        unsetenv("QUILLO_DATA_DIR");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void writeWork(const std::string& name, const std::string& bytes) const {
        std::ofstream(work / name, std::ios::binary) << bytes;
    }

    std::filesystem::path root, data, work;

  private:
    std::filesystem::path oldCwd_;
};

// Game thread: the responsive screens from the real MOUSE.INI and masks.
inline void BuildScreens() {
    quillo::ScreensSetMaskLoader(&DOB_ImageLoad);
    quillo::BuildResponsiveScreens();
}

// True when the area of `on` at (x, y) holds exactly the picture's pixels.
inline bool Shows(DOB_IMAGE on, DOB_IMAGE pic, int x, int y) {
    const uint16_t* a = DOB_ImageGetPixels(on);
    const uint16_t* b = DOB_ImageGetPixels(pic);
    if (!a || !b)
        return false;
    int sa = DOB_ImageGetPitch(on) / 2, sb = DOB_ImageGetPitch(pic) / 2;
    int w = DOB_ImageGetWidth(pic), h = DOB_ImageGetHeight(pic);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (a[(y + r) * sa + x + c] != b[r * sb + c])
                return false;
    return true;
}

}  // namespace fe
