#pragma once
// The surface behind every image: size, RGB 5-6-5 buffer and transparent
// colour, the measured pixel values of the three key colours, and the screen
// image's surface.

#include <cstdint>
#include <memory>

namespace quillo {

class WindowBackend;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The surface of one image: size, buffer and transparent colour. Every
// operation takes the display lock for its whole duration, except
// BltFastFrom: its callers (the image calls) hold it already, and a keyed
// sprite's draw is short enough that a second lock shows.
class CImageSurface {
  public:
    // A surface over a new zero-filled buffer of its own.
    CImageSurface(int width, int height, std::unique_ptr<uint16_t[]> buffer);
    // A surface over a buffer someone else keeps (the screen image).
    CImageSurface(int width, int height, uint16_t* borrowed);

    int width() const { return width_; }
    int height() const { return height_; }
    int pitch() const { return width_ * 2; }
    const uint16_t* pixels() const { return pixels_; }
    uint16_t* writablePixels() { return pixels_; }
    bool created() const { return created_; }

    // Sets the key: remembers the RGB and uses the measured pixel value of
    // that colour (0 for colours outside the key table).
    void SetColorKey(uint32_t rgb);
    void ClearColorKey();
    bool hasColorKey() const { return keyFlag_; }
    // The remembered RGB while keyed, else -1.
    int64_t GetColorKey() const;
    uint16_t keyPixel() const { return keyPixel_; }
    uint32_t keyRgb() const { return keyRgb_; }

    // Fills the rectangle [x, x + w) x [y, y + h), or everything; false for a
    // rectangle outside the surface.
    bool ColorFill(uint16_t pixel);
    bool ColorFill(int x, int y, int w, int h, uint16_t pixel);
    // Copies the source rectangle [l, r) x [t, b) to (x, y), skipping the
    // source's key pixels when it is keyed. False (nothing copied) when either
    // rectangle does not lie inside its surface. The caller holds
    // DisplayLock().
    bool BltFastFrom(int x, int y, const CImageSurface& src, int l, int t, int r, int b);
    // The whole source stretched onto the whole surface, nearest pixel, no key.
    bool BltStretchFrom(const CImageSurface& src);
    // Fills with the RGB's pixel value and reads the first pixel back.
    uint16_t MeasureColor(uint32_t rgb);

    // Drops and re-creates the surface around the same buffer.
    void release() { created_ = false; }
    void recreate() { created_ = true; }

  private:
    int width_;
    int height_;
    std::unique_ptr<uint16_t[]> owned_;
    uint16_t* pixels_;
    bool created_ = true;
    bool keyFlag_ = false;
    uint32_t keyRgb_ = 0;
    uint16_t keyPixel_ = 0;
};

// A surface of width x height over a new zero-filled buffer; nullptr when
// refused (width or height below 1). A buffer over 0xA00000 bytes or a failed
// allocation ends the process at once; an odd width shows "Can`t load
// images..." and ends it (exit code 0 both).
std::unique_ptr<CImageSurface> CreateImageSurface(int width, int height);
// Re-creates the surface around its buffer and re-applies its colour key.
int RestoreImageSurface(CImageSurface& surface);

// The pixel value a key RGB stands for: the measured value of magenta, black
// or white (the RGB masked with 0xF8FCF8), 0 for any other colour.
uint16_t KeyPixelFor(uint32_t rgb);
// Measures the three key colours on a small surface (display start, restore,
// palette reset).
void MeasureKeyColors();

// Where the message of a refused surface goes (the display's window); stderr
// while none is set.
void SetSurfaceMessageOutput(WindowBackend* out);

// The screen image: 640 x 480 RGB 5-6-5. Its buffer lives from the first
// display start to the end of the process and keeps its pixels across display
// restarts; its surface belongs to the display.
uint16_t* DisplayScreenPixels();
CImageSurface& DisplayScreenSurface();

}  // namespace quillo
