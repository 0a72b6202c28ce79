// The scene: scroll bounds and the layers drawn at their places.

#include <gtest/gtest.h>

#include "crab_env.h"
#include "game/scene.h"
#include "shell/harness.h"

using namespace quillo;
using namespace gametest;

// maxScroll is 3840 - 640 = 3200. Scroll clamps to the range 0 to 3200 and returns 1 only when
// scroll actually moved: from 0 by -5 it returns 0, from 3198 by +5 it stops at 3200 and returns
// 1, and from 3 by -5 it clamps to 0 and returns 1.
TEST(Scene, ScrollStaysWithinItsBounds) {
    HeadlessSession s;
    s.run([] {
        CScene scene;
        scene.maxScroll = 3840 - 640;
        struct Case {
            int from, dx, result, to;
        } cases[] = {
            {0, -5, 0, 0}, {3200, 5, 0, 3200}, {3198, 5, 1, 3200},
            {3, -5, 1, 0}, {100, 5, 1, 105},   {100, -5, 1, 95},
        };
        for (const Case& c : cases) {
            scene.scroll = c.from;
            EXPECT_EQ(scene.Scroll(c.dx), c.result) << c.from << " " << c.dx;
            EXPECT_EQ(scene.scroll, c.to);
        }
    });
}

// One picture backs both the food and garbage layers, with magenta as the transparent key. At
// scroll 650, level x 700 draws at screen x 50, so x 49 stays black. Colours read back with their
// low bits dropped, so 0x0000FF is seen as 0x0000F8.
TEST(Scene, LayersAndGarbagePiecesDrawAtTheirLevelPlacesMinusTheScroll) {
    HeadlessSession s;
    s.run([] {
        CScene scene;
        scene.maxScroll = 2000;
        DOB_IMAGE layer = DOB_ImageCreateEmpty(1200, 480);
        DOB_ImageFill(layer, kMagenta);
        DOB_ImageFillRect(layer, 700, 300, 20, 10, 0x0000FF);   // food at (700, 300)
        DOB_ImageFillRect(layer, 1000, 100, 10, 10, 0x00FF00);  // further right
        DOB_ImageSetColorKey(layer, kMagenta);
        scene.foodLayer = v_image(layer, 1200, 480, 0, 0);
        scene.garbageLayer = v_image(layer, 1200, 480, 0, 0);
        DOB_ImageDelete(layer);
        scene.scroll = 650;
        DOB_ImageFill(scene.screen, 0);
        scene.DrawFoodLayer();
        EXPECT_EQ(DOB_ImageGetPixel(scene.screen, 50, 300), 0x0000F8u);
        EXPECT_EQ(DOB_ImageGetPixel(scene.screen, 49, 300), 0u);
        EXPECT_EQ(DOB_ImageGetPixel(scene.screen, 350, 100), 0x00FC00u);
        // A garbage piece redraws only its own rectangle.
        DOB_ImageFill(scene.screen, 0);
        // The piece at (695, 295), 30 x 20, covers the food mark, so screen (700 + 5 - 650, 305)
        // is redrawn. The mark at level x 1000 lies outside the piece and stays black.
        scene.garbagePieces = {{695, 295, 30, 20}};
        scene.DrawGarbagePieces();
        EXPECT_EQ(DOB_ImageGetPixel(scene.screen, 55, 305), 0x0000F8u);
        EXPECT_EQ(DOB_ImageGetPixel(scene.screen, 350, 100), 0u);
        // An empty foreground draws nothing.
        DOB_ImageFill(scene.screen, 0x00FFFF);
        // No foreground layer was set, so the cyan fill survives and reads back as 0x00FCF8.
        scene.DrawForeground();
        EXPECT_EQ(DOB_ImageGetPixel(scene.screen, 5, 5), 0x00FCF8u);
        // Clear resets scroll, garbage pieces and background together.
        scene.Clear();
        EXPECT_EQ(scene.scroll, 0);
        EXPECT_TRUE(scene.garbagePieces.empty());
        EXPECT_EQ(scene.background, -1);
    });
}
