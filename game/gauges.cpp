/*
 * Keeps and draws the gauges of play. StartLevel resets them and starts the level clock. Update
 * runs each frame to raise energy and danger with elapsed time, count down the time left and move
 * the points pop-up. Collect, WalkCost and HideRelief change the values from play, and Draw paints
 * pictures, bars and text onto the scene's screen image while driving the danger alarm and the
 * bar's flashing. Sounds are looked up in the shared sounds table only at the moment they play,
 * and the screen image is taken from the scene once, at construction.
 */
#include "game/gauges.h"

#include <algorithm>
#include <cstdio>

#include "audio/audio.h"
#include "engine/lifecycle.h"
#include "game/game_sounds.h"
#include "game/scene.h"
#include "gfx/image_load.h"

namespace quillo {

namespace {

// Listed in the order of the Picture enum, so each enum value indexes its own picture.
constexpr const char* kPictureNames[CGauges::kPictureCount] = {
    "data/score.gif", "data/time.gif",       "data/energy.gif",     "data/catch_danger.gif",
    "data/bar.gif",   "data/bar_energy.gif", "data/bar_danger.gif", "data/bar_danger_flash.gif",
};

constexpr int kGlyphCount = 95;
// Danger above this sounds the alarm and flashes the bar.
constexpr double kDangerAlarm = 70;

}  // namespace

// The font picture holds 95 glyphs side by side. For example, a 950 px wide picture gives 10 px
// glyphs and, at 60 %, a 6 px advance. If the picture does not load, every size is 0.
void GaugeFont::Load(const char* name, int advancePercent) {
    image_ = DOB_ImageLoad(name);
    const bool valid = DOB_ImageIsValid(image_) != 0;
    glyphWidth_ = valid ? DOB_ImageGetWidth(image_) / kGlyphCount : 0;
    glyphHeight_ = valid ? DOB_ImageGetHeight(image_) : 0;
    advance_ = glyphWidth_ * advancePercent / 100;
}

void GaugeFont::Delete() {
    if (DOB_ImageIsValid(image_) != 0)
        DOB_ImageDelete(image_);
    // The handle goes back to -1, the value an unloaded font starts with.
    image_ = -1;
}

void GaugeFont::Draw(DOB_IMAGE target, int x, int y, const std::string& text) const {
    for (size_t i = 0; i < text.size(); ++i) {
        // Code 32 is glyph 0, so '!' (33) is cut from x = glyphWidth. Each character is placed at
        // its index times the advance, so a skipped character still leaves a gap.
        const int c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c >= 32 + kGlyphCount)
            continue;
        DOB_ImageDrawPart(target, x + static_cast<int>(i) * advance_, y, image_,
                          (c - 32) * glyphWidth_, 0, glyphWidth_, glyphHeight_);
    }
}

CGauges::CGauges(CScene& scene, const GameSounds& sounds)
    : scene_(scene), sounds_(sounds), screen_(scene.screen) {
    font_.Load("data/font.gif", 60);
    for (int i = 0; i < kPictureCount; ++i)
        pictures_[static_cast<size_t>(i)] = DOB_ImageLoad(kPictureNames[i]);
    // The bar size comes from the empty frame picture, and each fill is cut to a share of this
    // width.
    barWidth_ = DOB_ImageGetWidth(pictures_[kBar]);
    barHeight_ = DOB_ImageGetHeight(pictures_[kBar]);
}

CGauges::~CGauges() {
    for (DOB_IMAGE& p : pictures_)
        if (DOB_ImageIsValid(p) != 0)
            DOB_ImageDelete(p);
    font_.Delete();
}

void CGauges::StartLevel(uint32_t timeLimitMs, int target) {
    energy_ = 70;
    points_ = 0;
    danger_ = 0;
    target_ = target;
    timeLimit_ = timeLimitMs;
    // Update measures its first step from here. timeLeft_ stays 0 until that first Update.
    lastUpdate_ = levelStart_ = DOB_TimeGet();
    timeLeft_ = 0;
    popUp_ = false;
}

void CGauges::Update() {
    const uint32_t now = DOB_TimeGet();
    // Energy and danger each gain one point per 300 ms of the step since the last Update and stop
    // at 100. For example, a 30 ms frame adds 0.1 to each.
    const uint32_t d = now - lastUpdate_;
    const uint32_t previous = lastUpdate_;
    lastUpdate_ = now;
    // A lastUpdate_ of 0 means no start time was recorded, so this call only records the time.
    if (previous == 0)
        return;
    energy_ = std::min(100.0, energy_ + d / 300.0);
    danger_ = std::min(100.0, danger_ + d / 300.0);
    const uint32_t elapsed = now - levelStart_;
    // Once the limit has passed, time left is held at 0 instead of subtracting past it.
    timeLeft_ = timeLimit_ < elapsed ? 0 : timeLimit_ - elapsed;
    // The pop-up rises one pixel for each Update in which the clock moved. It ends once it is
    // above popUpTop_, 30 px over where it started.
    if (popUp_ && now != lastPopUpMove_) {
        --popUpY_;
        if (popUpY_ < popUpTop_)
            popUp_ = false;
        lastPopUpMove_ = now;
    }
}

// Energy is added here without a cap, and the next Update's min(100) clips it. An item without
// points only plays the eat sound. An item with points shows "+N" 50 px right of and 30 px above
// (x, y) and plays the chest sound.
void CGauges::Collect(int energy, int points, int x, int y) {
    energy_ += energy;
    points_ += points;
    if (points <= 0) {
        DOB_SoundPlay(sounds_[kSoundEat]);
        return;
    }
    popUpText_ = "+" + std::to_string(points);
    popUpText_.resize(std::min<size_t>(popUpText_.size(), 10));
    popUpX_ = x + 50;
    popUpY_ = y - 30;
    popUpTop_ = y - 60;
    lastPopUpMove_ = DOB_TimeGet();
    popUp_ = true;
    DOB_SoundPlay(sounds_[kSoundChest]);
}

void CGauges::WalkCost() {
    energy_ = std::max(0.0, energy_ - 0.35);
}

void CGauges::HideRelief() {
    danger_ = std::max(0.0, danger_ - 1);
}

void CGauges::drawBar(Picture fill, int x, int y, double value) const {
    // The value is truncated before scaling: 70.9 energy on a 200 px bar gives 70 * 200 / 100 =
    // 140 px.
    const int width = static_cast<int>(value) * barWidth_ / 100;
    DOB_ImageDrawPart(screen_, x, y, pictures_[fill], 0, 0, width, barHeight_);
}

// Above 70 danger, the flash shows for 250 ms and hides for 500 ms, the alarm is restarted
// whenever it is not playing, and its volume rises from 180 by 2 per point over 70 (danger 85
// gives 210). At or below 70, the alarm stops and the flash is off.
void CGauges::runDangerAlarm(uint32_t now) {
    const int alarm = sounds_[kSoundDanger];
    if (danger_ > kDangerAlarm) {
        if (now > flashToggle_) {
            flashOn_ = !flashOn_;
            flashToggle_ = now + (flashOn_ ? 250 : 500);
        }
        if (DOB_SoundIsPlaying(alarm) != 1)
            DOB_SoundPlay(alarm);
        DOB_SoundSetVolume(alarm, static_cast<int>((danger_ - kDangerAlarm) * 2 + 180));
    } else {
        if (DOB_SoundIsPlaying(alarm) == 1)
            DOB_SoundStop(alarm);
        flashOn_ = false;
    }
}

std::string CGauges::TimeText(uint32_t ms) {
    char text[32];
    // Minutes do not wrap into hours: 125000 ms gives "2:05".
    std::snprintf(text, sizeof text, "%u:%02u", ms / 60000, (ms / 1000) % 60);
    return text;
}

void CGauges::Draw() {
    DOB_ImageDraw(screen_, 45, 30, pictures_[kScore]);
    DOB_ImageDraw(screen_, 450, 30, pictures_[kTime]);
    DOB_ImageDraw(screen_, 45, 422, pictures_[kEnergy]);
    DOB_ImageDraw(screen_, 300, 422, pictures_[kCatchDanger]);
    DOB_ImageDraw(screen_, 150, 420, pictures_[kBar]);
    drawBar(kBarEnergy, 152, 422, energy_);
    DOB_ImageDraw(screen_, 490, 420, pictures_[kBar]);
    // The alarm runs before the danger bar is drawn, so the bar uses this frame's flash state.
    runDangerAlarm(DOB_TimeGet());
    drawBar(flashOn_ ? kBarDangerFlash : kBarDanger, 492, 422, danger_);

    // Shows the points still needed, never below 0.
    font_.Draw(screen_, 230, 33, std::to_string(std::max(0, target_ - points_)));
    font_.Draw(screen_, 525, 33, TimeText(timeLeft_));
    if (popUp_)
        font_.Draw(screen_, popUpX_ - scene_.scroll, popUpY_, popUpText_);
}

}  // namespace quillo
