#pragma once
// The image table: every picture of the game is an RGB 5-6-5 image in one
// table, addressed by a small positive handle. All drawing is image to image
// and done in software on the images' own pixel buffers.
//
// Every call first checks that the engine runs; while it does not, a call does
// nothing and returns 0 (a null pointer for DOB_ImageGetPixels).
//
// Colours at this interface are RGB values 0x00BBGGRR (red in the low byte).
// Magenta 0xFF00FF is the transparent colour of every keyed picture.

#include <cstdint>

#include "gfx/pixel.h"

using DOB_IMAGE = int;

namespace quillo {

class CImageSurface;

// The surface behind a live handle, or nullptr. Callers hold DisplayLock()
// while they use it.
CImageSurface* ImageSurface(DOB_IMAGE h);

// The image table has started: it is freed at the engine teardown and
// emptied by an engine reset. Runs at the display start and at every new
// image; only the first call counts.
void ImagesStarted();

// Frees every image (engine teardown); the screen image's surface stays with
// the display.
void ImageTableClear();

}  // namespace quillo

int DOB_ImageIsValid(DOB_IMAGE h);
int DOB_ImageCheck(DOB_IMAGE h);
int DOB_ImageGetWidth(DOB_IMAGE h);
int DOB_ImageGetHeight(DOB_IMAGE h);
int DOB_ImageGetPitch(DOB_IMAGE h);
uint16_t* DOB_ImageGetPixels(DOB_IMAGE h);

// A new black image without a transparent colour; -1 when the surface was
// refused (a width or height below 1). An odd width or a buffer over
// 0xA00000 bytes ends the process.
DOB_IMAGE DOB_ImageCreateEmpty(int width, int height);
// Always 1.
int DOB_ImageDelete(DOB_IMAGE h);

int DOB_ImageFill(DOB_IMAGE h, uint32_t rgb);
int DOB_ImageFillRect(DOB_IMAGE h, int x, int y, int width, int height, uint32_t rgb);
// RGB value of the pixel; 0 outside the image or for a bad handle.
uint32_t DOB_ImageGetPixel(DOB_IMAGE h, int x, int y);

int DOB_ImageSetColorKey(DOB_IMAGE h, uint32_t rgb);
int DOB_ImageClearColorKey(DOB_IMAGE h);
int DOB_ImageHasColorKey(DOB_IMAGE h);
// Pixel value of the key's RGB; 0xFFFF without a key; 0 for a bad handle.
int DOB_ImageGetColorKey(DOB_IMAGE h);

// Copies the whole source to (x, y) of the destination.
int DOB_ImageDraw(DOB_IMAGE dst, int x, int y, DOB_IMAGE src);
// Copies the source rectangle (sx, sy, width, height) to (x, y), clipped to
// the destination; -1 as width or height means "to the source's edge".
int DOB_ImageDrawPart(DOB_IMAGE dst, int x, int y, DOB_IMAGE src, int sx, int sy, int width,
                      int height);

// The same copies with both ends given as pointers into image buffers (and
// their pitches in bytes); keyed by keyPixel unless opaque is non-zero.
void DOB_ImageDrawBits(const void* src, int srcPitch, void* dst, int dstPitch, int width,
                       int height, uint16_t keyPixel, int opaque);
void DOB_ImageCopyBits(const void* src, int srcPitch, void* dst, int dstPitch, int width,
                       int height);

DOB_IMAGE DOB_ImageClone(DOB_IMAGE h);
DOB_IMAGE DOB_ImageCreateScaled(DOB_IMAGE h, int width, int height);

// The 640 x 480 screen image every frame is drawn on.
DOB_IMAGE DOB_ImageGetScreen();
// Window thread, after a display-mode change: re-creates every surface around
// its own buffer, keeping handles, pixels and transparent colours.
int DOB_ImageRestoreAll();
