/*
 * Holds copies of the level's item, value, garbage and hole lists and answers box probes against
 * them. FindHole and TakeItem look up the first overlapping rectangle for a box with inset edges.
 * TakeItem also erases the item from the shared food layer. TestGarbage checks garbage near the
 * crab and hands the scene the garbage it found.
 */
#include "game/object_store.h"

#include "game/scene.h"

namespace quillo {

namespace {

// Closed-interval overlap of two spans.
bool spansMeet(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    // Touching ends count: [0, 10] and [10, 20] meet.
    return a0 <= b1 && b0 <= a1;
}

}  // namespace

int CObjectStore::SetItems(const v_image& foodLayer, const std::vector<Rect>& items) {
    foodLayer_ = foodLayer;
    items_ = items;
    return 0;
}

int CObjectStore::SetItemValues(const std::vector<ItemValue>& values) {
    values_ = values;
    return 0;
}

int CObjectStore::SetGarbage(const std::vector<Rect>& garbage) {
    garbage_ = garbage;
    scratch_.clear();
    return 0;
}

int CObjectStore::SetHoles(const std::vector<Rect>& holes) {
    holes_ = holes;
    return 0;
}

std::optional<Rect> CObjectStore::FindHole(int x, int y, int width, int height) const {
    int i = FindOverlappingRect(holes_, {x + 20, y + 10, x + width, y + height});
    if (i < 0)
        return std::nullopt;
    return holes_[static_cast<size_t>(i)];
}

std::optional<ItemValue> CObjectStore::TakeItem(int x, int y, int width, int height) {
    int i = FindOverlappingRect(items_, {x + 5, y + 5, x + width, y + height});
    // The value list may be shorter when a level handed over fewer values.
    if (i < 0 || static_cast<size_t>(i) >= values_.size())
        return std::nullopt;
    const auto at = static_cast<size_t>(i);
    const Rect r = items_[at];
    // The layer's offset turns level coordinates into picture ones: an item at x 130 on a layer at
    // x 100 is filled at 30.
    DOB_ImageFillRect(foodLayer_.image, r.x - foodLayer_.x, r.y - foodLayer_.y, r.w, r.h,
                      kRgbMagenta);
    const ItemValue v = values_[at];
    // Both lists lose the same index, so items and values stay paired.
    items_.erase(items_.begin() + i);
    values_.erase(values_.begin() + i);
    return v;
}

bool CObjectStore::TestGarbage(int x, int y, int width, int height, CScene& scene, DOB_IMAGE mask) {
    scratch_.clear();
    const Rect box{x, y, width, height};
    for (const Rect& g : garbage_) {
        // 64-bit sums keep x + width from overflowing int.
        const int64_t gRight = int64_t{g.x} + g.w, gBottom = int64_t{g.y} + g.h;
        if (!spansMeet(g.x, gRight, x, int64_t{x} + width))
            continue;
        // Garbage whose top is at or below the crab's top is collected.
        if (spansMeet(g.y, gBottom, y, int64_t{y} + height) && g.y >= y)
            scratch_.push_back(g);
        // Pixel contact is tested only from 30 pixels below each top; contact returns before the
        // scene is updated.
        if (spansMeet(int64_t{g.y} + 30, gBottom, int64_t{y} + 30, int64_t{y} + height) &&
            test_images_deguss(mask, box, scene.garbageLayer.image, g, scene.garbageLayer.x,
                               scene.garbageLayer.y))
            return true;
    }
    scene.garbagePieces = scratch_;
    return false;
}

}  // namespace quillo
