#pragma once
// Points and rectangles in screen or level coordinates.

namespace quillo {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// x, y of the top-left corner, width w and height h.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;

    int right() const { return x + w; }
    int bottom() const { return y + h; }
    // True when the point lies inside [x, x + w) x [y, y + h).
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

}  // namespace quillo
