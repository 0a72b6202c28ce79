#pragma once
// The level base: a level does its real work in its constructor. It composes
// the level-wide background (strips, decorations, garbage and holes drawn
// once), the food, garbage and foreground layers and the object lists, hands
// the pictures to the scene and the lists to the object store, and fills the
// values the game run gives the crab and the gauges.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/level_data.h"
#include "game/object_store.h"
#include "gfx/collision.h"
#include "gfx/image.h"

namespace quillo {

class CScene;

// "DATA/Level_0/" .. "DATA/Level_9/" for 0..9.
std::string LevelFolder(int index);

// Reports the loading bar's progress (percent) while a level is built.
using LoadingSteps = std::function<void(int percent)>;

class CLevel {
  public:
    CLevel(CScene& scene, CObjectStore& store, LoadingSteps steps = {});
    virtual ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // The caught sequence; the base does nothing.
    virtual int ShowCaught(DOB_IMAGE screen);

    // The folder of the level (the folder that index -1 names).
    const std::string& folder() const { return folder_; }
    const std::vector<Rect>& holeRects() const { return holes_; }

    // Read by the game run when the level starts. The masks pass to the crab.
    DOB_IMAGE crabMaskRight = -1;
    DOB_IMAGE crabMaskLeft = -1;
    int walkMinX = 0, walkMinY = 0, walkMaxX = 0, walkMaxY = 0;
    int startX = 0, startY = 0;
    int targetPoints = 0;
    int timeLimit = 0;
    int crabFolder = 0;
    int width = 0;

  protected:
    // The whole construction from a level's data, with its loading steps.
    void Build(const LevelData& data);

    // Folder (-1: the level's own) followed by the name.
    std::string LevelPath(int folderIndex, const std::string& name) const;
    // One horizontal strip of the picture across the level at the cursor,
    // plain or alternating with its mirror image; the cursor moves down by
    // the picture's height. A picture that does not load is skipped.
    void TileStrip(const std::string& name);
    void TileStripMirrored(const std::string& name);
    void LoadBackground0(int folderIndex);
    void LoadBackground1(int folderIndex);
    // The last strip, at the cursor, which it leaves unchanged.
    void LoadBackground2(int folderIndex);
    // A random decoration pass onto the background.
    void ScatterDecor(int divisor, std::span<const char* const> names, int xSpread, int ySpread);
    void PlaceDecor(DOB_IMAGE target, std::span<const PlacementRecord> records);
    void PlaceItems(std::span<const ItemRecord> records);
    void PlaceGarbage(std::span<const PlacementRecord> records);
    void PlaceHoles(const PlacementRecord& record);

    void step(int percent) const;

    CScene& scene_;
    CObjectStore& store_;
    LoadingSteps steps_;
    std::string folder_;
    DOB_IMAGE background_ = -1;
    DOB_IMAGE work_ = -1;
    int cursor_ = 0;
    std::vector<Rect> items_;
    std::vector<ItemValue> values_;
    std::vector<Rect> garbage_;
    std::vector<Rect> holes_;
    bool mirrorBg0_ = true;
    bool mirrorBg1_ = false;

  private:
    void runStrips(const LevelData& data);
    void runPasses(const LevelData& data);
    void buildLayers(const LevelData& data);
    v_image trimWorkLayer() const;
    void clearWorkLayer() const;
};

}  // namespace quillo
