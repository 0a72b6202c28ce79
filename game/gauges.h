#pragma once
// The gauges of play: energy, danger, points against the level's target and
// the time left, drawn over every frame, with the pop-up of points taken and
// the danger alarm.

#include <array>
#include <cstdint>
#include <string>

#include "gfx/image.h"

namespace quillo {

class CScene;
struct GameSounds;

// The gauges' own small bitmap font: 95 glyphs side by side (codes 32..126),
// characters drawn an advance of 60 % of the glyph width apart.
class GaugeFont {
  public:
    void Load(const char* name, int advancePercent);
    void Delete();
    // Draws the text at (x, y) on the target; characters without a glyph are
    // skipped (their place is kept).
    void Draw(DOB_IMAGE target, int x, int y, const std::string& text) const;

    int glyphWidth() const { return glyphWidth_; }
    int glyphHeight() const { return glyphHeight_; }
    int advance() const { return advance_; }

  private:
    DOB_IMAGE image_ = -1;
    int glyphWidth_ = 0;
    int glyphHeight_ = 0;
    int advance_ = 0;
};

class CGauges {
  public:
    enum Picture {
        kScore,
        kTime,
        kEnergy,
        kCatchDanger,
        kBar,
        kBarEnergy,
        kBarDanger,
        kBarDangerFlash,
        kPictureCount
    };

    // Loads the font and the eight pictures. The sounds table is read when a
    // sound plays, so it may be reloaded at every level.
    CGauges(CScene& scene, const GameSounds& sounds);
    ~CGauges();
    CGauges(const CGauges&) = delete;
    CGauges& operator=(const CGauges&) = delete;

    // Energy 70, danger 0, points 0, the level's clock started, no pop-up.
    void StartLevel(uint32_t timeLimitMs, int target);
    // Once per frame of play: energy and danger rise with time, time left.
    void Update();
    // The crab took an item worth (energy, points) at (x, y).
    void Collect(int energy, int points, int x, int y);
    // One walking step (also a twenty-eighth of a jump).
    void WalkCost();
    // One frame sitting hidden in a hole.
    void HideRelief();
    // Draws every gauge onto the screen image; runs the danger alarm.
    void Draw();

    double Energy() const { return energy_; }
    double Danger() const { return danger_; }
    int Points() const { return points_; }
    int Target() const { return target_; }
    uint32_t TimeLeft() const { return timeLeft_; }
    bool PopUpActive() const { return popUp_; }
    const std::string& PopUpText() const { return popUpText_; }
    int PopUpX() const { return popUpX_; }
    int PopUpY() const { return popUpY_; }
    bool FlashOn() const { return flashOn_; }
    DOB_IMAGE picture(Picture p) const { return pictures_[p]; }
    const GaugeFont& font() const { return font_; }

    // "m:ss" for a time left in milliseconds.
    static std::string TimeText(uint32_t ms);

    // For scripted runs and tests: set a gauge directly.
    void SetEnergy(double e) { energy_ = e; }
    void SetDanger(double d) { danger_ = d; }
    void SetPoints(int p) { points_ = p; }

  private:
    void drawBar(Picture fill, int x, int y, double value) const;
    void runDangerAlarm(uint32_t now);

    CScene& scene_;
    const GameSounds& sounds_;
    DOB_IMAGE screen_;
    std::array<DOB_IMAGE, kPictureCount> pictures_{};
    GaugeFont font_;
    int barWidth_ = 0;
    int barHeight_ = 0;
    double energy_ = 0;
    double danger_ = 0;
    int target_ = 0;
    int points_ = 0;
    uint32_t lastUpdate_ = 0;
    uint32_t levelStart_ = 0;
    uint32_t timeLimit_ = 0;
    uint32_t timeLeft_ = 0;
    uint32_t flashToggle_ = 0;
    bool flashOn_ = false;
    bool popUp_ = false;
    std::string popUpText_;
    int popUpX_ = 0;
    int popUpY_ = 0;
    int popUpTop_ = 0;
    uint32_t lastPopUpMove_ = 0;
};

}  // namespace quillo
