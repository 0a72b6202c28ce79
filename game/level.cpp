/*
 * Builds a level from its LevelData into pictures and object lists. Build sets the level's values
 * and crab masks, then creates a background and a magenta-keyed work image, each as wide as the
 * level and 480 px high. It then runs the strip steps, the decoration passes and the layer
 * building, in that order, all drawing relative to a vertical cursor that each step sets or moves.
 * The work image is drawn on, cut into the scene's foreground, food and garbage layers, and
 * cleared between them. The item, garbage and hole rectangles go to the object store, and progress
 * is reported from 20 to 73 percent.
 */
#include "game/level.h"

#include <algorithm>

#include "engine/streams.h"
#include "game/random.h"
#include "game/scene.h"
#include "gfx/image_load.h"
#include "gfx/transform.h"

namespace quillo {

namespace {

constexpr int kLevelHeight = 480;
constexpr int kScreenWidth = 640;

// A loaded picture, deleted on scope exit.
class Picture {
  public:
    // Copying is deleted, so each loaded handle is deleted by exactly one Picture.
    explicit Picture(const std::string& name) : h_(DOB_ImageLoad(name.c_str())) {}
    ~Picture() {
        if (valid())
            DOB_ImageDelete(h_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool valid() const { return DOB_ImageIsValid(h_) != 0; }
    DOB_IMAGE handle() const { return h_; }
    int width() const { return DOB_ImageGetWidth(h_); }
    int height() const { return DOB_ImageGetHeight(h_); }

  private:
    DOB_IMAGE h_;
};

// The first `count` positions of a record (never more than it holds).
template <typename Record>
std::span<const LevelPos> usedPositions(const Record& r) {
    // A negative count gives no positions, and a count above kRecordPositions is held to it, so
    // reading stays inside the array.
    const int n = std::clamp(r.count, 0, kRecordPositions);
    return std::span<const LevelPos>(r.positions.data(), static_cast<size_t>(n));
}

}  // namespace

// For example, index 3 gives "DATA/Level_3/".
std::string LevelFolder(int index) {
    return "DATA/Level_" + std::to_string(index) + "/";
}

CLevel::CLevel(CScene& scene, CObjectStore& store, LoadingSteps steps)
    : scene_(scene), store_(store), steps_(std::move(steps)) {}

CLevel::~CLevel() = default;

int CLevel::ShowCaught(DOB_IMAGE) {
    return 0;
}

void CLevel::step(int percent) const {
    if (steps_)
        steps_(percent);
}

// -1 picks folder_, which Build sets before any path is made. For example, (2, "bg_1.gif") gives
// "DATA/Level_2/bg_1.gif".
std::string CLevel::LevelPath(int folderIndex, const std::string& name) const {
    return (folderIndex == -1 ? folder_ : LevelFolder(folderIndex)) + name;
}

void CLevel::TileStrip(const std::string& name) {
    Picture pic(name);
    const int w = pic.width();
    // A strip that did not load has no width to step by: it is skipped.
    if (!pic.valid() || w <= 0)
        return;
    // Copies are placed from x = 0 for as long as x is less than the level width, so the last copy
    // may reach past the right edge.
    for (int x = 0; x < width; x += w)
        DOB_ImageDraw(background_, x, cursor_, pic.handle());
    cursor_ += pic.height();
}

void CLevel::TileStripMirrored(const std::string& name) {
    Picture pic(name);
    const int w = pic.width();
    if (!pic.valid() || w <= 0)
        return;
    const DOB_IMAGE mirror = DOB_ImageCreate(pic.handle(), IMAGE_TRANSFORM_MIRROR);
    // Each turn places the picture and then its mirror, so the step is twice the width. A 100 px
    // picture lands plain at 0, 200, … and mirrored at 100, 300, ….
    for (int x = 0; x < width; x += 2 * w) {
        DOB_ImageDraw(background_, x, cursor_, pic.handle());
        DOB_ImageDraw(background_, x + w, cursor_, mirror);
    }
    cursor_ += pic.height();
    // The mirror is needed only while the strip is drawn.
    if (DOB_ImageIsValid(mirror) != 0)
        DOB_ImageDelete(mirror);
}

void CLevel::LoadBackground0(int folderIndex) {
    const std::string name = LevelPath(folderIndex, "bg_0.jpg");
    if (mirrorBg0_)
        TileStripMirrored(name);
    else
        TileStrip(name);
}

void CLevel::LoadBackground1(int folderIndex) {
    std::string name = LevelPath(folderIndex, "bg_1.gif");
    // A level folder without bg_1.gif falls back to bg_1.jpg.
    if (DOB_FileExists(name.c_str()) == 0)
        name = LevelPath(folderIndex, "bg_1.jpg");
    if (mirrorBg1_)
        TileStripMirrored(name);
    else
        TileStrip(name);
}

void CLevel::LoadBackground2(int folderIndex) {
    // bg_2 is drawn at the cursor, but the cursor is put back, so later steps start from the same
    // height.
    const int kept = cursor_;
    TileStrip(LevelPath(folderIndex, "bg_2.gif"));
    cursor_ = kept;
}

void CLevel::ScatterDecor(int divisor, std::span<const char* const> names, int xSpread,
                          int ySpread) {
    // The level is split into `divisor` steps: a 1280 px level with divisor 8 places a picture
    // every 160 px, starting a third of xSpread in.
    const int step = divisor > 0 ? width / divisor : 0;
    // Without pictures or a step forward the pass would never end: nothing to do.
    if (names.empty() || step <= 0)
        return;
    std::vector<DOB_IMAGE> pics;
    for (const char* n : names)
        pics.push_back(DOB_ImageLoad(n));
    size_t k = 0;
    for (int x0 = xSpread / 3; x0 < width; x0 += step) {
        const DOB_IMAGE p = pics[k];
        // Two random numbers are drawn for every picture, even when a spread is 0, so the number
        // of draws depends only on how many pictures are placed.
        const int r1 = GameRandomNext();
        const int r2 = GameRandomNext();
        // x is held so that the picture ends at the level's right edge at the latest. y lies below
        // the cursor by the vertical spread.
        const int x = std::min(width - DOB_ImageGetWidth(p), x0 + (xSpread > 0 ? r1 % xSpread : 0));
        const int y = cursor_ + (ySpread > 0 ? r2 % ySpread : 0);
        DOB_ImageDraw(background_, x, y, p);
        // The pictures are used in turn, starting over after the last.
        k = (k + 1) % pics.size();
    }
    for (DOB_IMAGE p : pics)
        if (DOB_ImageIsValid(p) != 0)
            DOB_ImageDelete(p);
}

// Each record's picture is loaded once and drawn at each used position, with y offset by the
// cursor.
void CLevel::PlaceDecor(DOB_IMAGE target, std::span<const PlacementRecord> records) {
    for (const PlacementRecord& r : records) {
        Picture pic(r.picture);
        for (const LevelPos& p : usedPositions(r))
            DOB_ImageDraw(target, p.x, cursor_ + p.y, pic.handle());
    }
}

// Each item's rectangle and its (energy, points) are pushed together, so index i of items_ and
// values_ describe the same item.
void CLevel::PlaceItems(std::span<const ItemRecord> records) {
    for (const ItemRecord& r : records) {
        Picture pic(r.picture);
        for (const LevelPos& p : usedPositions(r)) {
            DOB_ImageDraw(work_, p.x, cursor_ + p.y, pic.handle());
            items_.push_back({p.x, cursor_ + p.y, pic.width(), pic.height()});
            values_.push_back({r.energy, r.points});
        }
    }
}

// Garbage is drawn onto the background, where it is seen, and onto the work image, from which its
// own layer is cut.
void CLevel::PlaceGarbage(std::span<const PlacementRecord> records) {
    for (const PlacementRecord& r : records) {
        Picture pic(r.picture);
        for (const LevelPos& p : usedPositions(r)) {
            DOB_ImageDraw(background_, p.x, cursor_ + p.y, pic.handle());
            DOB_ImageDraw(work_, p.x, cursor_ + p.y, pic.handle());
            garbage_.push_back({p.x, cursor_ + p.y, pic.width(), pic.height()});
        }
    }
}

// Holes are drawn only onto the background, and their rectangles are kept for the store and
// holeRects().
void CLevel::PlaceHoles(const PlacementRecord& record) {
    Picture pic(record.picture);
    for (const LevelPos& p : usedPositions(record)) {
        DOB_ImageDraw(background_, p.x, cursor_ + p.y, pic.handle());
        holes_.push_back({p.x, cursor_ + p.y, pic.width(), pic.height()});
    }
}

// Steps run in the data's order. Only the three background steps report progress (25, 27, 30), and
// a MirrorBg1 step affects only the Background1 steps after it.
void CLevel::runStrips(const LevelData& data) {
    for (const StripStep& s : data.strips) {
        switch (s.op) {
            case StripOp::Background0:
                step(25);
                LoadBackground0(s.value);
                break;
            case StripOp::Background1:
                step(27);
                LoadBackground1(s.value);
                break;
            case StripOp::Background2:
                step(30);
                LoadBackground2(s.value);
                break;
            case StripOp::SetCursor:
                cursor_ = s.value;
                break;
            case StripOp::MoveCursor:
                cursor_ += s.value;
                break;
            case StripOp::MirrorBg1:
                mirrorBg1_ = s.value != 0;
                break;
        }
    }
}

void CLevel::runPasses(const LevelData& data) {
    // Each pass sets the cursor itself, so no position carries over from the strips or from an
    // earlier pass.
    cursor_ = 0;
    for (const DecorPass& pass : data.passes) {
        if (pass.loadingStep >= 0)
            step(pass.loadingStep);
        cursor_ = pass.cursor;
        switch (pass.kind) {
            case PassKind::StepOnly:
                break;
            case PassKind::Scatter:
                ScatterDecor(pass.scatter.divisor, pass.scatter.pictures, pass.scatter.xSpread,
                             pass.scatter.ySpread);
                break;
            case PassKind::Fixed:
                PlaceDecor(background_, pass.records);
                break;
            case PassKind::Foreground:
                // Foreground decorations go onto the work image, and buildLayers cuts them into
                // the scene's foreground before the first clear.
                PlaceDecor(work_, pass.records);
                break;
        }
    }
}

// The layer is built from the work image at the level's size. If the work image is not valid, the
// layer is returned as default-made.
v_image CLevel::trimWorkLayer() const {
    v_image layer;
    if (DOB_ImageIsValid(work_) != 0)
        layer.Build(work_, width, kLevelHeight, 0, 0);
    return layer;
}

// Magenta is the work image's color key, so filling with it leaves nothing visible to cut.
void CLevel::clearWorkLayer() const {
    DOB_ImageFill(work_, kRgbMagenta);
}

// The order matters. The foreground is taken before the work image is first cleared. Food and
// treasure share one layer drawn from cursor 0, and the store gets that layer together with the
// rectangles placed on it.
void CLevel::buildLayers(const LevelData& data) {
    step(47);
    scene_.foreground = trimWorkLayer();

    step(50);
    clearWorkLayer();
    items_.clear();
    values_.clear();
    items_.reserve(100);
    values_.reserve(100);
    step(53);
    cursor_ = 0;
    PlaceItems(data.food);
    step(55);
    PlaceItems(data.treasure);
    scene_.foodLayer = trimWorkLayer();
    step(57);
    store_.SetItems(scene_.foodLayer, items_);
    step(58);
    store_.SetItemValues(values_);

    clearWorkLayer();
    step(60);
    garbage_.clear();
    garbage_.reserve(100);
    step(62);
    PlaceGarbage(data.garbage);
    scene_.garbageLayer = trimWorkLayer();
    step(65);
    store_.SetGarbage(garbage_);
}

void CLevel::Build(const LevelData& data) {
    folder_ = LevelFolder(data.index);
    width = data.width;
    walkMinX = data.minX;
    walkMinY = data.minY;
    walkMaxX = data.maxX;
    walkMaxY = data.maxY;
    startX = data.startX;
    startY = data.startY;
    targetPoints = data.target;
    timeLimit = data.timeLimit;
    crabFolder = data.crabFolder;

    crabMaskRight = DOB_ImageLoad(LevelPath(data.maskFolder, "crab_walk_mask.gif").c_str());
    // Mirroring a mask that did not load would end the game: no left mask then.
    crabMaskLeft = DOB_ImageIsValid(crabMaskRight) != 0
                       ? DOB_ImageCreate(crabMaskRight, IMAGE_TRANSFORM_MIRROR)
                       : -1;
    step(20);

    // The work image is cleared and keyed before anything is drawn onto it.
    background_ = DOB_ImageCreateEmpty(width, kLevelHeight);
    work_ = DOB_ImageCreateEmpty(width, kLevelHeight);
    clearWorkLayer();
    DOB_ImageSetColorKey(work_, kRgbMagenta);

    cursor_ = 0;
    runStrips(data);
    runPasses(data);
    buildLayers(data);

    scene_.background = background_;
    // The scroll reaches as far as the background is wider than the 640 px screen, for example
    // 2000 for a 2640 px level.
    scene_.maxScroll = DOB_ImageGetWidth(background_) - kScreenWidth;
    step(67);

    holes_.clear();
    holes_.reserve(10);
    step(70);
    cursor_ = 0;
    // The scene already holds this background's handle, so holes drawn now still show in it.
    PlaceHoles(data.holes);
    store_.SetHoles(holes_);

    // These lists have already gone to the store. holes_ is kept for holeRects().
    items_ = {};
    values_ = {};
    garbage_ = {};
    step(73);
    // The work image is needed only while building, so it is deleted here.
    if (DOB_ImageIsValid(work_) != 0)
        DOB_ImageDelete(work_);
    work_ = -1;
    // The background now belongs to the scene.
    background_ = -1;
}

}  // namespace quillo
