#pragma once
// Contact tests: a rectangle test, then a pixel test over the overlap of two
// images. Magenta is always empty, every other colour (black too) is solid.

#include <vector>

#include "engine/geometry.h"
#include "gfx/image.h"

namespace quillo {

// The same rectangle as edges: right = x + width, bottom = y + height.
struct EdgeRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline EdgeRect ToEdges(const Rect& r) {
    return {r.x, r.y, r.right(), r.bottom()};
}

// True when the closed intervals of the listed rectangle and the query share a
// point on both axes (touching edges count).
bool RectOverlaps(const Rect& listed, const EdgeRect& query);
// Index of the first listed rectangle that overlaps the query, or -1.
int FindOverlappingRect(const std::vector<Rect>& list, const EdgeRect& query);

}  // namespace quillo

// True when the rectangles overlap or touch; `out` is then their intersection
// (width or height 0 when they only touch).
bool test_rect_decuss(const quillo::EdgeRect& a, const quillo::EdgeRect& b, quillo::EdgeRect& out);

// True when a world point inside both rectangles is solid in both images.
// Image A lies at (rectA.x, rectA.y), image B at (bx, by). Rectangles that do
// not even touch throw the precondition text.
bool test_images_deguss(DOB_IMAGE imgA, const quillo::Rect& rectA, DOB_IMAGE imgB,
                        const quillo::Rect& rectB, int bx, int by);
