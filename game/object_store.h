#pragma once
// The current level's objects: collectable items (food and treasure, told
// apart only by their values), garbage and holes. Every list keeps placement
// order, and every probe returns the first match in that order.

#include <optional>
#include <vector>

#include "gfx/collision.h"
#include "gfx/transform.h"

namespace quillo {

class CScene;

struct ItemValue {
    int energy = 0;
    int points = 0;
};

class CObjectStore {
  public:
    // The food layer (sharing its picture) and a copy of the item rectangles.
    int SetItems(const v_image& foodLayer, const std::vector<Rect>& items);
    int SetItemValues(const std::vector<ItemValue>& values);
    int SetGarbage(const std::vector<Rect>& garbage);
    int SetHoles(const std::vector<Rect>& holes);

    // The first hole reaching into the box with its left edge 20 and its top
    // edge 10 pixels in.
    std::optional<Rect> FindHole(int x, int y, int width, int height) const;
    // Takes the first item under the box with its left and top edges 5 pixels
    // in: erases it from the food layer, drops it from the lists and gives its
    // values.
    std::optional<ItemValue> TakeItem(int x, int y, int width, int height);
    // The garbage contact scan of the crab's box with the crab's mask against
    // the garbage layer. Without contact the scene's garbage pieces become the
    // garbage standing in front of the crab; with contact they stay as they
    // were.
    bool TestGarbage(int x, int y, int width, int height, CScene& scene, DOB_IMAGE mask);

    const v_image& foodLayer() const { return foodLayer_; }
    const std::vector<Rect>& items() const { return items_; }
    const std::vector<ItemValue>& itemValues() const { return values_; }
    const std::vector<Rect>& garbage() const { return garbage_; }
    const std::vector<Rect>& holes() const { return holes_; }

  private:
    v_image foodLayer_;
    std::vector<Rect> items_;
    std::vector<ItemValue> values_;
    std::vector<Rect> garbage_;
    std::vector<Rect> holes_;
    std::vector<Rect> scratch_;
};

}  // namespace quillo
