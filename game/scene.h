#pragma once
// The scene: the current level's pictures and the horizontal scroll. The
// background is one level-wide picture; the food, garbage and foreground
// layers are trimmed pictures with their level positions. All four scroll
// together; screen x = level x - scroll.

#include <vector>

#include "gfx/collision.h"
#include "gfx/image.h"
#include "gfx/transform.h"

namespace quillo {

class CScene {
  public:
    // Takes the screen image; everything else starts empty.
    CScene();
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Frees the level's four pictures, empties the garbage pieces, scroll 0.
    int Clear();
    // Moves the view by dx, kept within 0 .. max scroll; 1 if it changed.
    int Scroll(int dx);
    // The layers at their positions minus the scroll.
    int DrawFoodLayer();
    int DrawForeground();
    // Redraws each garbage piece in front of the crab from the garbage layer.
    int DrawGarbagePieces();
    // The visible 640 x 480 window of the background.
    int DrawBackground();

    DOB_IMAGE background = -1;
    v_image foodLayer;
    v_image garbageLayer;
    v_image foreground;
    DOB_IMAGE screen = -1;
    int maxScroll = 0;
    int scroll = 0;
    // The garbage in front of the crab, written by the garbage contact scan.
    // Copies of the store's rectangles, which do not change during a level.
    std::vector<Rect> garbagePieces;

  private:
    int drawLayer(const v_image& layer);
};

}  // namespace quillo
