#pragma once
// The help viewer: shows the help pages on a canvas image and pages through
// them by their links. HelpView is the page engine (load, step, render);
// HelpViewerRun is the screen loop around it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/help/help_page.h"
#include "gfx/image.h"

namespace quillo {

class APImageObj;
class APFontObj;

// Pictures kept for one viewer run, within a byte budget of encoded sizes.
class HelpPictureCache {
  public:
    static constexpr int kSlots = 32;
    static constexpr size_t kMaxName = 511;

    explicit HelpPictureCache(int64_t budget);
    ~HelpPictureCache();  // deletes every cached picture
    HelpPictureCache(const HelpPictureCache&) = delete;
    HelpPictureCache& operator=(const HelpPictureCache&) = delete;

    // The cached picture of that exact name, 0 when none.
    DOB_IMAGE find(const std::string& name) const;
    // Keeps the picture when its size fits the remaining budget and a slot is
    // free: true, and the cache owns it. False: the caller keeps it.
    bool offer(const std::string& name, DOB_IMAGE image, int64_t encodedSize);
    int64_t remaining() const { return remaining_; }
    int used() const;

  private:
    struct Slot {
        std::string name;
        DOB_IMAGE image = 0;
        int64_t size = 0;
        bool inUse = false;
    };
    std::array<Slot, kSlots> slots_;
    int64_t remaining_;
};

class HelpView {
  public:
    enum class Action { Idle, Left, Right, Up, Down, Select, Exit };

    // Draws into the canvas image inside the view rectangle and loads the first
    // page; a page that fails sets the error state.
    HelpView(DOB_IMAGE canvas, int viewX, int viewY, int viewWidth, int viewHeight,
             int64_t cacheBudget, const std::string& firstPage);
    ~HelpView();
    HelpView(const HelpView&) = delete;
    HelpView& operator=(const HelpView&) = delete;

    // Frees the current page and loads the named one; false when it fails.
    bool Load(const std::string& name);
    // One step of the viewer; true when the viewer is to be left.
    bool Step(Action action);

    // What the viewer shows, for the screen loop and its tests.
    bool error() const { return error_; }
    const std::string& pageName() const { return pageName_; }
    int viewPosX() const { return posX_; }
    int viewPosY() const { return posY_; }
    int pageHeight() const { return pageHeight_; }
    int focusedLink() const { return focused_; }
    int linkCount() const { return static_cast<int>(links_.size()); }
    // Pictures decoded during this viewer run.
    int picturesDecoded() const { return decoded_; }
    const HelpPictureCache& cache() const { return cache_; }

  private:
    struct Picture;
    struct Text;
    struct LinkEntry {
        help::Link link;
        int x = 0, y = 0, w = 0, h = 0;
        int object = -1;    // picture object index, or text object index
        int textLink = -1;  // index into the text's links, -1 for a picture
        bool focused = false;
    };

    void freePage();
    bool loadPage(const std::string& name);
    DOB_IMAGE picture(const std::string& name, const std::optional<uint16_t>& key);
    int stripFor(DOB_IMAGE image, int frames);
    int fontFor(DOB_IMAGE image, int spacing);
    bool follow(size_t index);
    bool visible(const LinkEntry& l) const;
    void updateFocus();
    void render(uint32_t now);
    void drawBackground();
    // Copies a strip frame to view position (x, y), clipped to the view.
    void blitFrame(int strip, int frame, int x, int y);
    void fillView(uint16_t pixel);
    uint16_t* viewPixels() const;
    int viewStride() const;

    DOB_IMAGE canvas_;
    int viewX_, viewY_, viewW_, viewH_;
    HelpPictureCache cache_;

    std::string pageName_;
    std::optional<help::Page> page_;
    std::vector<Picture> pictures_;
    std::vector<Text> texts_;
    std::vector<DOB_IMAGE> pageImages_;  // pictures the cache did not take
    struct StripKey {
        DOB_IMAGE image;
        int frames;
    };
    std::vector<StripKey> stripKeys_;
    std::unique_ptr<APImageObj> strips_;
    std::vector<DOB_IMAGE> fontKeys_;
    std::unique_ptr<APFontObj> fonts_;
    int backgroundStrip_ = -1;

    std::vector<LinkEntry> links_;
    int focused_ = -1;
    int posX_ = 0, posY_ = 0;
    int pageHeight_ = 0;
    int scrollStep_ = 2;
    Action lastAction_ = Action::Select;
    uint32_t lastActionTime_ = 0;
    bool redraw_ = true;
    bool redrawForFrames_ = false;
    bool scrollDown_ = true;
    bool error_ = false;
    int decoded_ = 0;
};

// The help screen: runs the viewer over the canvas until the player leaves,
// copying the canvas to the target image after every step.
void HelpViewerRun(DOB_IMAGE target, int x, int y, int width, int height, int64_t cacheBudget,
                   const std::string& firstPage);

}  // namespace quillo
