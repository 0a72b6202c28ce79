/*
 * Converts a full 640 x 480 RGB 5-6-5 frame to 8-bit RGB bytes and writes them as a binary PPM to
 * a ".part" file, which is renamed onto `path` only when every step succeeded.
 */
#include "shell/frame_dump.h"

#include <cstdio>

namespace quillo {

bool WriteFramePpm(const std::string& path, const std::vector<uint16_t>& frame) {
    constexpr int kW = 640, kH = 480;
    if (path.empty() || frame.size() != static_cast<size_t>(kW) * kH)
        return false;
    std::vector<uint8_t> bytes(frame.size() * 3);
    for (size_t i = 0; i < frame.size(); ++i)
        Rgb565To888(frame[i], bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]);
    std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fprintf(f, "P6\n%d %d\n255\n", kW, kH) > 0 &&
              std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close result counts too, since buffered bytes can still fail to reach the file there.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace quillo
