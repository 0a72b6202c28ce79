/*
 * Owns the level's pictures and draws them through the scroll: Clear frees them, Scroll bounds the
 * offset, and each Draw call copies the part of a picture that falls in the 640 x 480 screen.
 */
#include "game/scene.h"

namespace quillo {

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

void deleteImage(DOB_IMAGE& h) {
    if (DOB_ImageIsValid(h) != 0)
        DOB_ImageDelete(h);
}

}  // namespace

CScene::CScene() : screen(DOB_ImageGetScreen()) {}

CScene::~CScene() {
    Clear();
}

int CScene::Clear() {
    deleteImage(background);
    deleteImage(foodLayer.image);
    deleteImage(garbageLayer.image);
    deleteImage(foreground.image);
    foodLayer = garbageLayer = foreground = v_image{};
    garbagePieces.clear();
    scroll = 0;
    background = -1;
    return 0;
}

int CScene::Scroll(int dx) {
    int s = scroll + dx;
    if (s > maxScroll)
        s = maxScroll;
    if (s < 0)
        s = 0;
    const int changed = s != scroll ? 1 : 0;
    scroll = s;
    return changed;
}

int CScene::drawLayer(const v_image& layer) {
    // A layer left of the view is drawn at 0 from -dx pixels inside it: layer x 100 and scroll 150
    // draws from its column 50.
    const int dx = layer.x - scroll;
    DOB_ImageDrawPart(screen, dx > 0 ? dx : 0, layer.y > 0 ? layer.y : 0, layer.image,
                      dx < 0 ? -dx : 0, layer.y < 0 ? -layer.y : 0, kScreenWidth, kScreenHeight);
    return 0;
}

int CScene::DrawFoodLayer() {
    return drawLayer(foodLayer);
}

int CScene::DrawForeground() {
    return drawLayer(foreground);
}

int CScene::DrawGarbagePieces() {
    const int gx = garbageLayer.x, gy = garbageLayer.y;
    for (const Rect& g : garbagePieces) {
        // A piece starting right of or below the layer's corner is drawn at its own place from its
        // offset inside the picture, otherwise from the corner; only x is scrolled.
        const int ox = gx - g.x, oy = gy - g.y;
        DOB_ImageDrawPart(screen, (ox < 0 ? g.x : gx) - scroll, oy < 0 ? g.y : gy,
                          garbageLayer.image, ox < 0 ? -ox : 0, oy < 0 ? -oy : 0, g.w, g.h);
    }
    return 0;
}

int CScene::DrawBackground() {
    DOB_ImageDrawPart(screen, 0, 0, background, scroll, 0, kScreenWidth, kScreenHeight);
    return 0;
}

}  // namespace quillo
