/*
 * Shows help pages on a canvas image. loadPage reads and parses one page, clamps its numbers,
 * takes each picture from the cache or decodes it, builds one strip set and one font set over
 * those pictures, then measures the page height and lists its links sorted by place. Step turns
 * one action into a scroll, a link jump or leaving, then runs updateFocus and render. render draws
 * the background and the objects in file order; between full redraws it only advances animations,
 * putting back saved pixels first. The picture cache lives for the whole viewer run, while
 * pictures it refuses belong to the page and are freed with it.
 */
#include "frontend/help/help_view.h"

#include <algorithm>
#include <cstring>

#include "engine/events.h"
#include "engine/lifecycle.h"
#include "engine/streams.h"
#include "gfx/bitmap_font.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"

namespace quillo {

namespace {

// The glyph count given for every font picture when the font set is built.
constexpr int kGlyphs = 95;
// The same guarded action repeated within this time is ignored; with Select taken at 1000 ms, a
// second Select at 1400 ms does nothing and one at 1500 ms is taken.
constexpr uint32_t kRepeatGuardMs = 500;
// The fill of the view while the viewer is in the error state.
constexpr uint16_t kErrorWhite = 0xFFFF;

// Places and spacings a page may give, and the page's size: far beyond any
// real page, and small enough that no sum of places, sizes and spacings the
// viewer makes runs over.
constexpr int kFarthest = 1 << 20;
constexpr int kWidestSpacing = 1 << 12;
// Bounds 64-bit sums through withinPage before they are narrowed to int.
constexpr int64_t kLargestPage = 1 << 24;

// Fixed objects are placed against the page object's y instead of the scroll position, so they do
// not scroll vertically.
bool isFixed(help::ObjType t) {
    return t == help::ObjType::ImageFixed || t == help::ObjType::TextFixed;
}

// Exit links keep their -1 pair so isExit still holds after clamping; other links are clamped, so
// x = -5 becomes 0.
void bringLinkWithinReach(help::Link& link) {
    if (!link.isExit()) {
        link.x = std::clamp(link.x, 0, kFarthest);
        link.y = std::clamp(link.y, 0, kFarthest);
    }
}

// scrollStep is clamped like a place, so a page's step of 0 makes Up and Down move no pixels.
void bringWithinReach(help::Page& page) {
    for (help::Object& o : page.objects) {
        for (int* place : {&o.x, &o.y, &o.bgX, &o.bgY, &o.scrollStep})
            *place = std::clamp(*place, 0, kFarthest);
        for (int* spacing : {&o.charSpacing, &o.charSpacing2, &o.lineSpacing})
            *spacing = std::clamp(*spacing, -kWidestSpacing, kWidestSpacing);
        if (o.link)
            bringLinkWithinReach(*o.link);
    }
}

// 64-bit value narrowed into ±kLargestPage, so 1 << 25 becomes 1 << 24.
int withinPage(int64_t v) {
    return static_cast<int>(std::clamp(v, -kLargestPage, kLargestPage));
}

}  // namespace

// ---------------------------------------------------------------------------
// The picture cache.

HelpPictureCache::HelpPictureCache(int64_t budget) : remaining_(budget) {}

// Only pictures in used slots are deleted here; pictures the cache refused are freed by
// HelpView::freePage.
HelpPictureCache::~HelpPictureCache() {
    for (Slot& s : slots_)
        if (s.inUse)
            DOB_ImageDelete(s.image);
}

// Linear search over the slots for an exact name match; 0 means the name is not cached.
DOB_IMAGE HelpPictureCache::find(const std::string& name) const {
    for (const Slot& s : slots_)
        if (s.inUse && s.name == name)
            return s.image;
    return 0;
}

// Rejects over-long names, negative sizes and sizes above the remaining budget, then takes the
// first free slot. Nothing here clears inUse, so the budget only shrinks during a run: with 1000
// left, offering 600 leaves 400, and a later 500 is refused.
bool HelpPictureCache::offer(const std::string& name, DOB_IMAGE image, int64_t encodedSize) {
    if (name.size() > kMaxName || encodedSize < 0 || encodedSize > remaining_)
        return false;
    for (Slot& s : slots_) {
        if (s.inUse)
            continue;
        s = Slot{name, image, encodedSize, true};
        remaining_ -= encodedSize;
        return true;
    }
    return false;
}

// Counts the slots currently holding a picture.
int HelpPictureCache::used() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.inUse; }));
}

// ---------------------------------------------------------------------------
// Per-object state of the shown page.

struct HelpView::Picture {
    // Index into page_->objects; strip and strip2 are indices into strips_, strip2 being -1
    // without a second picture.
    int object = -1;
    bool fixed = false;
    int x = 0, y = 0;
    int strip = -1, strip2 = -1;
    std::vector<int> delays, delays2;
    // Animation.
    int frame = 0;
    uint32_t shownAt = 0;
    // Whether the picture was inside the view when last drawn; steps that are not full redraws
    // skip frames of pictures that were not.
    bool visibleAtLast = true;
    // The view area under a multi-frame picture, put back before each frame.
    std::vector<uint16_t> saved;
    // The saved rectangle in view coordinates, already clipped to the view.
    int savedX = 0, savedY = 0, savedW = 0, savedH = 0;
    bool hasSaved = false;
};

// font and font2 index fonts_; glyph size and spacing are read back from the built font set; keyed
// says a transparency colour was given; mark is the colour passed when drawing unfocused links.
struct HelpView::Text {
    int object = -1;
    bool fixed = false;
    int x = 0, y = 0;
    int font = -1, font2 = -1;
    int glyphW = 0, glyphH = 0;
    int spacing = 0;
    int lineSpacing = 0;
    bool keyed = false;
    uint16_t mark = 0;
    help::TextLayout layout;
};

// The view is clamped into the canvas: on a 640-wide canvas, viewX 600 with width 100 gives a
// 40-wide view, and a negative width gives 0.
HelpView::HelpView(DOB_IMAGE canvas, int viewX, int viewY, int viewWidth, int viewHeight,
                   int64_t cacheBudget, const std::string& firstPage)
    : canvas_(canvas), cache_(cacheBudget) {
    // The view always lies inside the canvas.
    int cw = std::max(0, DOB_ImageGetWidth(canvas));
    int ch = std::max(0, DOB_ImageGetHeight(canvas));
    viewX_ = std::clamp(viewX, 0, cw);
    viewY_ = std::clamp(viewY, 0, ch);
    viewW_ = std::clamp(viewWidth, 0, cw - viewX_);
    viewH_ = std::clamp(viewHeight, 0, ch - viewY_);
    // A failed first page leaves error_ set, so every Step fills the view white until the player
    // leaves.
    if (!Load(firstPage))
        error_ = true;
}

HelpView::~HelpView() {
    freePage();
}

// Address of the view's top-left pixel, or null when the canvas has no pixels.
uint16_t* HelpView::viewPixels() const {
    uint16_t* px = DOB_ImageGetPixels(canvas_);
    if (!px)
        return nullptr;
    return px + static_cast<ptrdiff_t>(viewY_) * viewStride() + viewX_;
}

int HelpView::viewStride() const {
    // The pitch is in bytes and pixels are 16-bit, so the row stride in pixels is half of it.
    return DOB_ImageGetPitch(canvas_) / 2;
}

// The strip and font sets are dropped before the page's own pictures are deleted, so no strip is
// left over a deleted picture; the focus, position and repeat-guard state are reset with them.
void HelpView::freePage() {
    strips_.reset();
    fonts_.reset();
    for (DOB_IMAGE img : pageImages_)
        DOB_ImageDelete(img);
    pageImages_.clear();
    stripKeys_.clear();
    fontKeys_.clear();
    pictures_.clear();
    texts_.clear();
    links_.clear();
    page_.reset();
    backgroundStrip_ = -1;
    focused_ = -1;
    posX_ = posY_ = 0;
    pageHeight_ = 0;
    lastAction_ = Action::Select;
    lastActionTime_ = 0;
}

// A cache hit is returned as it is. A fresh decode is counted, gets its colour key, and is offered
// to the cache; a refused picture is kept in pageImages_ so the page owns it. Returns 0 when the
// load fails.
DOB_IMAGE HelpView::picture(const std::string& name, const std::optional<uint16_t>& key) {
    if (DOB_IMAGE cached = cache_.find(name))
        return cached;
    DOB_IMAGE img = DOB_ImageLoad(name.c_str());
    if (img <= 0)
        return 0;
    ++decoded_;
    if (key)
        DOB_ImageSetColorKey(img, PixelToRgb(*key));
    if (!cache_.offer(name, img, DOB_FileGetSize(name.c_str())))
        pageImages_.push_back(img);
    return img;
}

// Deduplicates on picture and frame count together, so one picture used with 1 and 3 frames gets
// two strips. The index is the position in stripKeys_, which becomes the strip's index when the
// strip set is built in that order.
int HelpView::stripFor(DOB_IMAGE image, int frames) {
    for (size_t i = 0; i < stripKeys_.size(); ++i)
        if (stripKeys_[i].image == image && stripKeys_[i].frames == frames)
            return static_cast<int>(i);
    stripKeys_.push_back({image, frames});
    return static_cast<int>(stripKeys_.size() - 1);
}

// Deduplicates on the picture alone; the index matches the font's position in the font set built
// later.
int HelpView::fontFor(DOB_IMAGE image, int spacing) {
    (void)spacing;  // a picture already used as a font keeps its first spacing
    for (size_t i = 0; i < fontKeys_.size(); ++i)
        if (fontKeys_[i] == image)
            return static_cast<int>(i);
    fontKeys_.push_back(image);
    return static_cast<int>(fontKeys_.size() - 1);
}

bool HelpView::Load(const std::string& name) {
    // A page that fails part-way leaves nothing of itself behind: no half-made
    // objects without their strips and fonts.
    if (loadPage(name))
        return true;
    freePage();
    return false;
}

bool HelpView::loadPage(const std::string& name) {
    freePage();
    // Set before reading, so pageName() also reports a page that failed.
    pageName_ = name;

    int size = DOB_FileGetSize(name.c_str());
    if (size <= 0)
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    // DOB_FileRead is expected to return 1 when it read the whole page.
    if (DOB_FileRead(name.c_str(), bytes.data(), size) != 1)
        return false;
    page_ = help::ParsePage(bytes);
    if (!page_)
        return false;
    // Every later sum over places and spacings relies on this clamp.
    bringWithinReach(*page_);

    // Pictures first (cache or decode), then the strips and fonts over them.
    std::vector<int> fontSpacings;
    // ParsePage only gives a page whose first object is the page object.
    const help::Object& po = page_->objects[0];
    if (po.hasBackground) {
        DOB_IMAGE bg = picture(po.background, po.transpColor);
        if (!bg)
            return false;
        backgroundStrip_ = stripFor(bg, 1);
    }
    // Every animation on the page starts timing its first delay at load.
    const uint32_t now = DOB_TimeGet();
    for (size_t i = 1; i < page_->objects.size(); ++i) {
        const help::Object& o = page_->objects[i];
        if (o.type == help::ObjType::Image || o.type == help::ObjType::ImageFixed) {
            Picture p;
            p.object = static_cast<int>(i);
            p.fixed = isFixed(o.type);
            p.x = o.x;
            p.y = o.y;
            p.delays = o.delays;
            DOB_IMAGE img = picture(o.image, o.transpColor);
            if (!img)
                return false;
            // One frame per delay entry, at least one: delays {100, 200, 100} make a 3-frame strip
            // and no delays a single frame.
            p.strip = stripFor(img, std::max<int>(1, static_cast<int>(o.delays.size())));
            if (o.hasImage2) {
                DOB_IMAGE img2 = picture(o.image2, o.transpColor);
                if (!img2)
                    return false;
                p.delays2 = o.delays2;
                p.strip2 = stripFor(img2, std::max<int>(1, static_cast<int>(o.delays2.size())));
            }
            p.shownAt = now;
            pictures_.push_back(std::move(p));
        } else if (o.type == help::ObjType::Text || o.type == help::ObjType::TextFixed) {
            Text t;
            t.object = static_cast<int>(i);
            t.fixed = isFixed(o.type);
            t.x = o.x;
            t.y = o.y;
            t.lineSpacing = o.lineSpacing;
            t.keyed = o.transpColor.has_value();
            t.mark = o.linkMarkColor;
            t.layout = help::LayoutText(o.text);
            // Text links get the same clamping as picture links.
            for (help::TextLayout::LinkAt& at : t.layout.links)
                bringLinkWithinReach(at.link);
            DOB_IMAGE img = picture(o.font, o.transpColor);
            if (!img)
                return false;
            // fontSpacings grows only when fontFor appends, keeping fontSpacings[i] the spacing of
            // fontKeys_[i].
            size_t before = fontKeys_.size();
            t.font = fontFor(img, o.charSpacing);
            if (fontKeys_.size() > before)
                fontSpacings.push_back(o.charSpacing);
            if (o.hasFont2) {
                DOB_IMAGE img2 = picture(o.font2, o.transpColor);
                if (!img2)
                    return false;
                before = fontKeys_.size();
                t.font2 = fontFor(img2, o.charSpacing2);
                if (fontKeys_.size() > before)
                    fontSpacings.push_back(o.charSpacing2);
            }
            texts_.push_back(std::move(t));
        }
    }

    // The page's strips and fonts; the pictures stay with the cache or the page.
    if (!stripKeys_.empty()) {
        // The first key goes to the constructor and the rest are added in order, so strip indices
        // match stripKeys_ indices.
        strips_ = std::make_unique<APImageObj>(static_cast<int>(stripKeys_.size()),
                                               stripKeys_[0].frames, stripKeys_[0].image);
        for (size_t i = 1; i < stripKeys_.size(); ++i)
            strips_->AddStrip(stripKeys_[i].frames, stripKeys_[i].image);
        for (int i = 0; i < strips_->StripCount(); ++i)
            strips_->StripAt(i).owned = 0;
        // Drawing targets the view's sub-rectangle of the canvas, with the canvas pitch in bytes.
        strips_->SetTarget(viewPixels(), viewW_, viewH_, DOB_ImageGetPitch(canvas_));
    }
    if (!fontKeys_.empty()) {
        fonts_ = std::make_unique<APFontObj>(static_cast<int>(fontKeys_.size()), kGlyphs,
                                             fontKeys_[0], fontSpacings[0]);
        for (size_t i = 1; i < fontKeys_.size(); ++i)
            fonts_->AddFont(kGlyphs, fontKeys_[i], fontSpacings[i]);
        for (int i = 0; i < fonts_->StripCount(); ++i)
            fonts_->StripAt(i).owned = 0;
        fonts_->SetTarget(viewPixels(), viewW_, viewH_, DOB_ImageGetPitch(canvas_));
    }

    // Page height: the lowest bottom edge of pictures and texts, plus one.
    int64_t bottom = 0;
    for (const Picture& p : pictures_) {
        bottom = std::max<int64_t>(bottom, p.y + strips_->StripAt(p.strip).height);
        if (p.strip2 >= 0)
            bottom = std::max<int64_t>(bottom, p.y + strips_->StripAt(p.strip2).height);
    }
    for (Text& t : texts_) {
        const APImageObj::Strip& s = fonts_->StripAt(t.font);
        t.glyphW = s.frameWidth;
        t.glyphH = s.height;
        fonts_->SelectFont(t.font);
        t.spacing = fonts_->Spacing();
        const auto lines = static_cast<int64_t>(t.layout.lines.size());
        // The last line adds no trailing spacing: y 100, 3 lines, glyphH 16 and lineSpacing 4 give
        // 100 + 3 × 20 − 4 = 156.
        bottom = std::max(bottom, t.y + lines * (t.glyphH + t.lineSpacing) - t.lineSpacing);
    }
    pageHeight_ = withinPage(1 + bottom);
    scrollStep_ = po.scrollStep;

    posX_ = po.x;
    // A page no taller than the view starts at 0; otherwise the start y is capped so the view ends
    // at the page end: height 1000, view 240 and po.y 900 give 760.
    posY_ = pageHeight_ <= viewH_ ? 0 : std::min(po.y, pageHeight_ - viewH_);

    // Links, by their place on the page.
    for (size_t i = 0; i < pictures_.size(); ++i) {
        const Picture& p = pictures_[i];
        const help::Object& o = page_->objects[static_cast<size_t>(p.object)];
        // A picture link counts only when the picture has a second image; its box is a frame of
        // the first strip.
        if (!o.link || p.strip2 < 0)
            continue;
        const APImageObj::Strip& s = strips_->StripAt(p.strip);
        links_.push_back({*o.link, p.x, p.y, s.frameWidth, s.height, static_cast<int>(i), -1});
    }
    for (size_t i = 0; i < texts_.size(); ++i) {
        const Text& t = texts_[i];
        const int64_t advance = t.glyphW + t.spacing;
        for (size_t k = 0; k < t.layout.links.size(); ++k) {
            const auto& at = t.layout.links[k];
            // Link boxes use the text's advance: t.x 10, column 4, glyphW 8 and spacing 1 give x =
            // 10 + 4 × 9 = 46.
            links_.push_back({at.link, withinPage(t.x + at.column * advance),
                              withinPage(t.y + int64_t{at.line} * (t.glyphH + t.lineSpacing)),
                              withinPage(at.length * advance), t.glyphH, static_cast<int>(i),
                              static_cast<int>(k)});
        }
    }
    // Links at the same place keep insertion order, pictures before texts. Left and Up take index
    // 0, Right and Down index 1 or 2, so this order chooses their targets.
    std::stable_sort(links_.begin(), links_.end(), [](const LinkEntry& a, const LinkEntry& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });

    redraw_ = true;
    redrawForFrames_ = false;
    scrollDown_ = true;
    return true;
}

// Overlap of the link's box with the view in page coordinates; a box of zero width or height is
// never visible.
bool HelpView::visible(const LinkEntry& l) const {
    return l.x < posX_ + viewW_ && l.x + l.w > posX_ && l.y < posY_ + viewH_ && l.y + l.h > posY_;
}

// True only for an exit link, meaning leave the viewer. An index past the list, such as Right with
// one link, does nothing; a target that fails to load sets the error state.
bool HelpView::follow(size_t index) {
    if (index >= links_.size())
        return false;
    const help::Link link = links_[index].link;
    // An exit link leaves the help, wherever it stands in the list.
    if (link.isExit())
        return true;
    if (!Load(link.target)) {
        error_ = true;
        return false;
    }
    posX_ = link.x;
    // The page fitting the view gives 0; a link y too low gives pageHeight − viewH − 1, so height
    // 1000, view 240 and y 900 give 759; otherwise the link's y.
    if (viewH_ >= pageHeight_)
        posY_ = 0;
    else if (link.y + viewH_ > pageHeight_)
        posY_ = pageHeight_ - viewH_ - 1;
    else
        posY_ = link.y;
    return false;
}

bool HelpView::Step(Action action) {
    // In the error state only Select and Exit matter, with no repeat guard.
    if (error_) {
        fillView(kErrorWhite);
        // The way out of a page that failed: Enter, Esc or the exit region.
        return action == Action::Select || action == Action::Exit;
    }
    const uint32_t now = DOB_TimeGet();
    int delta = 0;
    // False when the same action comes again within kRepeatGuardMs; otherwise records it as the
    // last action.
    auto guard = [&] {
        if (action == lastAction_ && now < lastActionTime_ + kRepeatGuardMs)
            return false;
        lastAction_ = action;
        lastActionTime_ = now;
        return true;
    };
    // Right and Down at a page end take the second link, or the third when the
    // second is the exit.
    auto nextIndex = [&]() -> size_t {
        if (links_.size() > 1 && links_[1].link.isExit())
            return 2;
        return 1;
    };

    switch (action) {
        case Action::Idle:
            // Idle clears the last action, so the next press is taken whatever its timing.
            lastAction_ = Action::Idle;
            break;
        case Action::Left:
            if (guard() && !links_.empty())
                return follow(0);
            break;
        case Action::Right:
            if (guard() && !links_.empty())
                return follow(nextIndex());
            break;
        case Action::Up:
            // Scrolling is not guarded, so held keys scroll every step; the step is cut to what is
            // left, and scrollDown_ false makes focus prefer the last visible link.
            if (posY_ > 0) {
                delta = -std::min(scrollStep_, posY_);
                lastAction_ = Action::Up;
                redraw_ = true;
                scrollDown_ = false;
            } else if (guard() && !links_.empty()) {
                return follow(0);
            }
            break;
        case Action::Down:
            if (posY_ + viewH_ < pageHeight_) {
                // Stops at the page end: height 1000, view 240, position 755 and step 10 give a
                // delta of 5.
                delta = std::min(scrollStep_, pageHeight_ - viewH_ - posY_);
                lastAction_ = Action::Down;
                redraw_ = true;
                scrollDown_ = true;
            } else if (guard() && !links_.empty()) {
                return follow(nextIndex());
            }
            break;
        case Action::Select:
            if (guard())
                return true;
            break;
        case Action::Exit:
            // Exit leaves at once, without the repeat guard.
            return true;
    }

    posY_ += delta;
    updateFocus();
    // A previous render asked for a full redraw to take copies under animations.
    if (redrawForFrames_)
        redraw_ = true;
    render(now);
    redraw_ = false;
    return false;
}

// With no focus, takes the first visible link when scrolling down or the last when scrolling up. A
// focused link that left the view is replaced from the side it left by. Focus stays -1 when no
// link is visible.
void HelpView::updateFocus() {
    auto firstVisible = [&]() -> int {
        for (size_t i = 0; i < links_.size(); ++i)
            if (visible(links_[i]))
                return static_cast<int>(i);
        return -1;
    };
    auto lastVisible = [&]() -> int {
        for (size_t i = links_.size(); i-- > 0;)
            if (visible(links_[i]))
                return static_cast<int>(i);
        return -1;
    };
    if (focused_ < 0) {
        focused_ = scrollDown_ ? firstVisible() : lastVisible();
    } else if (!visible(links_[static_cast<size_t>(focused_)])) {
        const LinkEntry& l = links_[static_cast<size_t>(focused_)];
        bool leftAbove = l.y + l.h <= posY_;
        links_[static_cast<size_t>(focused_)].focused = false;
        focused_ = leftAbove ? firstVisible() : lastVisible();
    }
    if (focused_ >= 0)
        links_[static_cast<size_t>(focused_)].focused = true;
}

void HelpView::fillView(uint16_t pixel) {
    // The 5-6-5 pixel is converted for the canvas fill.
    DOB_ImageFillRect(canvas_, viewX_, viewY_, viewW_, viewH_, PixelToRgb(pixel));
}

// Clipping example: a 50×30 frame at x −10, y 5 in a 320×240 view gives sx 10 and w = min(50, 330)
// − 10 = 40, so frame columns 10 to 49 land at view x 0.
void HelpView::blitFrame(int strip, int frame, int x, int y) {
    uint16_t* target = viewPixels();
    if (!strips_ || !target || strip < 0)
        return;
    const APImageObj::Strip& s = strips_->StripAt(strip);
    int sx = std::max(0, -x), sy = std::max(0, -y);
    int w = std::min(s.frameWidth, viewW_ - x) - sx;
    int h = std::min(s.height, viewH_ - y) - sy;
    if (w <= 0 || h <= 0 || !strips_->SelectFrame(strip, frame))
        return;
    strips_->SetSourceOffset(sx, sy);
    strips_->SetSize(w, h);
    strips_->SetDestination(target + static_cast<ptrdiff_t>(y + sy) * viewStride() + (x + sx));
    strips_->DrawFrame();
}

// The colour fill comes first, then the background picture over it. x follows the scroll for every
// placement; fixed placements take y against the page object's y.
void HelpView::drawBackground() {
    const help::Object& po = page_->objects[0];
    if (po.bgColor)
        fillView(*po.bgColor);
    if (backgroundStrip_ < 0)
        return;
    const APImageObj::Strip& s = strips_->StripAt(backgroundStrip_);
    bool fixed = po.place == help::BgPlace::OriginalFixed || po.place == help::BgPlace::TileFixed;
    int x = po.bgX - posX_;
    int y = fixed ? po.bgY - po.y : po.bgY - posY_;
    if (po.place == help::BgPlace::Original || po.place == help::BgPlace::OriginalFixed) {
        blitFrame(backgroundStrip_, 0, x, y);
        return;
    }
    if (s.frameWidth <= 0 || s.height <= 0)
        return;
    // From the first tile that reaches into the view.
    if (x < 0)
        x += -x / s.frameWidth * s.frameWidth;
    if (y < 0)
        y += -y / s.height * s.height;
    for (int ty = y; ty < viewH_; ty += s.height)
        for (int tx = x; tx < viewW_; tx += s.frameWidth)
            if (tx + s.frameWidth > 0 && ty + s.height > 0)
                blitFrame(backgroundStrip_, 0, tx, ty);
}

// Objects are walked in file order so later ones cover earlier ones; pictures_ and texts_ are in
// object order, so the two cursors pi and ti match them.
void HelpView::render(uint32_t now) {
    if (!page_)
        return;
    // Copies are taken only on the redraw a previous step requested, and the request is cleared
    // here.
    const bool takeCopies = redrawForFrames_;
    redrawForFrames_ = false;
    if (redraw_)
        drawBackground();
    uint16_t* target = viewPixels();
    const int stride = viewStride();
    const help::Object& po = page_->objects[0];

    size_t pi = 0, ti = 0;
    for (size_t i = 1; i < page_->objects.size(); ++i) {
        if (pi < pictures_.size() && pictures_[pi].object == static_cast<int>(i)) {
            Picture& p = pictures_[pi];
            const int index = static_cast<int>(pi++);
            // A picture is focused when the focused link is a picture link of this picture's
            // index.
            bool focused = focused_ >= 0 && links_[static_cast<size_t>(focused_)].textLink < 0 &&
                           links_[static_cast<size_t>(focused_)].object == index;
            int strip = focused && p.strip2 >= 0 ? p.strip2 : p.strip;
            const std::vector<int>& delays = focused && p.strip2 >= 0 ? p.delays2 : p.delays;
            const APImageObj::Strip& s = strips_->StripAt(strip);
            int vx = p.x - posX_;
            int vy = p.fixed ? p.y - po.y : p.y - posY_;
            // A frame of no width (more frames than the picture has pixels)
            // covers nothing, wherever it lies.
            bool vis = s.frameWidth > 0 && s.height > 0 && vx < viewW_ && vx + s.frameWidth > 0 &&
                       vy < viewH_ && vy + s.height > 0;
            // Single-frame pictures are drawn only on full redraws.
            if (s.frames <= 1) {
                if (redraw_)
                    blitFrame(strip, 0, vx, vy);
                p.visibleAtLast = vis;
                continue;
            }
            if (p.frame >= s.frames)
                p.frame = 0;
            // Delays are taken by frame index modulo their count, negative ones as 0: delays {100,
            // −5} at frame 1 make the frame due at once.
            uint32_t delay = static_cast<uint32_t>(std::max(
                0, delays.empty() ? 0 : delays[static_cast<size_t>(p.frame) % delays.size()]));
            // Unsigned subtraction keeps the elapsed time right across a wrap of the time counter.
            bool due = now - p.shownAt >= delay;
            if (!redraw_) {
                if (!due || !p.visibleAtLast)
                    continue;
                if (!p.hasSaved) {
                    // The next step redraws the page and keeps the area under
                    // each animation as it draws.
                    redrawForFrames_ = true;
                    // Leaves before the rest of the objects; the next Step turns redrawForFrames_
                    // into a full redraw that takes the copies.
                    return;
                }
                // The saved area is put back before the next frame is drawn, so frames with
                // transparent parts do not pile up.
                for (int r = 0; r < p.savedH; ++r)
                    std::memcpy(target + static_cast<ptrdiff_t>(p.savedY + r) * stride + p.savedX,
                                p.saved.data() + static_cast<size_t>(r * p.savedW),
                                static_cast<size_t>(p.savedW) * 2);
                p.frame = (p.frame + 1) % s.frames;
                p.shownAt = now;
                blitFrame(strip, p.frame, vx, vy);
                p.visibleAtLast = vis;
                continue;
            }
            if (due) {
                p.frame = (p.frame + 1) % s.frames;
                p.shownAt = now;
            }
            // On a full redraw the copy is taken before the frame is drawn, so it holds the
            // background and earlier objects under the picture.
            p.hasSaved = false;
            p.saved.clear();
            if (takeCopies && vis && target) {
                p.savedX = std::max(0, vx);
                p.savedY = std::max(0, vy);
                // Clipped size: a 50-wide frame at vx −10 in a 320-wide view saves from x 0 with
                // width 40.
                p.savedW = std::min(viewW_, vx + s.frameWidth) - p.savedX;
                p.savedH = std::min(viewH_, vy + s.height) - p.savedY;
                p.saved.resize(static_cast<size_t>(p.savedW) * static_cast<size_t>(p.savedH));
                for (int r = 0; r < p.savedH; ++r)
                    std::memcpy(p.saved.data() + static_cast<size_t>(r * p.savedW),
                                target + static_cast<ptrdiff_t>(p.savedY + r) * stride + p.savedX,
                                static_cast<size_t>(p.savedW) * 2);
                p.hasSaved = true;
            }
            blitFrame(strip, p.frame, vx, vy);
            p.visibleAtLast = vis;
            continue;
        }
        if (ti < texts_.size() && texts_[ti].object == static_cast<int>(i)) {
            const Text& t = texts_[ti];
            const int textIndex = static_cast<int>(ti++);
            // Texts are drawn only on full redraws.
            if (!redraw_ || !fonts_)
                continue;
            int tx = t.x - posX_;
            int ty = t.fixed ? t.y - po.y : t.y - posY_;
            int advance = t.glyphW + t.spacing;
            for (size_t li = 0; li < t.layout.lines.size(); ++li) {
                const help::TextLine& line = t.layout.lines[li];
                if (line.shownLength > help::kMaxDrawnLine)
                    break;  // a line too long ends the drawing of this text
                const int64_t lineY = ty + static_cast<int64_t>(li) * (t.glyphH + t.lineSpacing);
                // Lines wholly above or below the view are skipped.
                if (lineY >= viewH_ || lineY + t.glyphH <= 0)
                    continue;
                const int ly = static_cast<int>(lineY);
                for (const help::TextRun& run : line.runs) {
                    int rx = tx + run.column * advance;
                    if (run.linkIndex < 0) {
                        fonts_->SelectFont(t.font);
                        fonts_->DrawString(run.text.c_str(), t.keyed, rx, ly);
                        continue;
                    }
                    // Text link entries keep the text's index in object; textLink tells them apart
                    // from picture links.
                    bool focused = focused_ >= 0 &&
                                   links_[static_cast<size_t>(focused_)].object == textIndex &&
                                   links_[static_cast<size_t>(focused_)].textLink == run.linkIndex;
                    if (focused) {
                        // Without a second font the focused link shows plainly,
                        // without its underline.
                        fonts_->SelectFont(t.font2 >= 0 ? t.font2 : t.font);
                        fonts_->DrawString(run.text.c_str(), t.keyed, rx, ly);
                    } else {
                        fonts_->SelectFont(t.font);
                        // Unfocused links use the first font and pass the text's mark colour.
                        fonts_->DrawString(run.text.c_str(), t.keyed, rx, ly, 1, t.mark);
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The help screen.

void HelpViewerRun(DOB_IMAGE target, int x, int y, int width, int height, int64_t cacheBudget,
                   const std::string& firstPage) {
    // The current screen is restored when the viewer ends.
    const std::string remembered = DOB_ScreenGetCurrent();
    DOB_ScreenSelect("Help_Scr", 1);

    DOB_IMAGE background = DOB_ImageLoad("data/help/help_bg.jpg");
    // The canvas is a copy of the background picture; without one, an empty canvas of the target's
    // size, or 640×480.
    DOB_IMAGE canvas = background > 0 ? DOB_ImageClone(background) : -1;
    if (canvas <= 0) {
        canvas =
            DOB_ImageCreateEmpty(DOB_ImageGetWidth(target) > 0 ? DOB_ImageGetWidth(target) : 640,
                                 DOB_ImageGetHeight(target) > 0 ? DOB_ImageGetHeight(target) : 480);
    }

    const DobKeyCodes* codes = DOB_KeyCodesGet();
    // Select and Exit keys come from the key-code table when there is one, else from the defaults.
    const int32_t selectEvent = DOB_EVENT_KEYDOWN | (codes ? codes->values[0] : DOB_SELECT);
    const int32_t exitEvent = DOB_EVENT_KEYDOWN | (codes ? codes->values[7] : DOB_KEYC);

    // Without a canvas nothing is shown, and the screen is still restored.
    if (canvas > 0) {
        HelpView view(canvas, x, y, width, height, cacheBudget, firstPage);
        // The first page is on the screen with the first present.
        view.Step(HelpView::Action::Idle);
        DOB_ImageDraw(target, 0, 0, canvas);
        for (;;) {
            int32_t e = DOB_EventGet();
            HelpView::Action a = HelpView::Action::Idle;
            if (e == (DOB_EVENT_KEYDOWN | DOB_UP))
                a = HelpView::Action::Up;
            else if (e == (DOB_EVENT_KEYDOWN | DOB_DOWN))
                a = HelpView::Action::Down;
            else if (e == (DOB_EVENT_KEYDOWN | DOB_LEFT))
                a = HelpView::Action::Left;
            else if (e == (DOB_EVENT_KEYDOWN | DOB_RIGHT))
                a = HelpView::Action::Right;
            else if (e == selectEvent)
                a = HelpView::Action::Select;
            else if (e == exitEvent)
                a = HelpView::Action::Exit;
            // Step returning true ends the loop; otherwise the canvas is copied to the target
            // after each step.
            if (view.Step(a))
                break;
            DOB_ImageDraw(target, 0, 0, canvas);
        }
    }
    if (canvas > 0)
        DOB_ImageDelete(canvas);
    if (background > 0)
        DOB_ImageDelete(background);
    DOB_ScreenSelect(remembered.c_str(), 1);
}

}  // namespace quillo
