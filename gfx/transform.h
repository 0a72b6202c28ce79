#pragma once
// Transformed copies, trimmed sprites, blending and the fade to black.

#include <cstdint>

#include "gfx/image.h"

// 0: copy, 1: mirror left to right; anything else gives a blank image.
using IMAGE_TRANSFORM = int;
constexpr IMAGE_TRANSFORM IMAGE_TRANSFORM_COPY = 0;
constexpr IMAGE_TRANSFORM IMAGE_TRANSFORM_MIRROR = 1;

// A new image holding the source transformed; -1 when it cannot be created.
// A source handle of 0 or less throws the precondition text.
DOB_IMAGE DOB_ImageCreate(DOB_IMAGE source, IMAGE_TRANSFORM imgTransform);

// Moves every pixel of the rectangle (x, y, width, height) of a buffer with
// `stride` pixels per row towards the target pixel by factor/256 (0..256).
void DOB_ImageBlendRect(uint16_t* pixels, int x, int y, int width, int height, int stride,
                        int factor, uint16_t target);

// Darkens the image towards black in `steps` steps, presenting each one and
// sleeping `delayMs` after it. Returns 0.
int DOB_ImageFadeOut(DOB_IMAGE img, int steps, int factor, int delayMs);

// A picture trimmed to the box of its non-magenta pixels, with its place.
// The user owns `image` and deletes it; copies share it.
struct v_image {
    int width = 0;   // as asked (e.g. the level width)
    int height = 0;  // as asked (e.g. 480)
    int x = 0;       // the trimmed picture's corner in the source, plus x offset
    int y = 0;       // likewise, plus y offset
    DOB_IMAGE image = 0;

    v_image() = default;
    // Builds at once (see Build); a source of 0 or less throws.
    v_image(DOB_IMAGE img, int imgWidth, int imgHeight, int xPos, int yPos);

    // Trims the source into a new magenta-keyed image. 0, or -1 (and nothing
    // changed) when this v_image already holds an image.
    int Build(DOB_IMAGE img, int imgWidth, int imgHeight, int xPos, int yPos);
};
