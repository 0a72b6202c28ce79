/*
 * Shows the end-of-level picture and counts the remaining seconds into the score one rolling digit
 * step at a time, and reveals pictures tile by tile or column by column. CScoreTally cuts digit
 * strips from a font of 95 glyphs and keeps a copy of the screen as background. In Run it rolls
 * every digit that carries or borrows for each second before CountOneSecond moves the numbers on.
 * A key ends the count early and shows the final numbers.
 */
#include "game/tally.h"

#include <cstdint>

#include "audio/audio.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "game/screen_wait.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"
#include "gfx/transform.h"

namespace quillo {

namespace {

constexpr int kGlyphs = 95;
constexpr int kColonGlyph = ':' - 32;
constexpr int kZeroGlyph = '0' - 32;
constexpr uint32_t kSubStepMs = 5;

void drawGlyph(DOB_IMAGE dst, int x, int y, DOB_IMAGE font, int glyph, int w, int h) {
    DOB_ImageDrawPart(dst, x, y, font, glyph * w, 0, w, h);
}

void deleteImage(DOB_IMAGE& img) {
    if (img > 0)
        DOB_ImageDelete(img);
    img = 0;
}

}  // namespace

CScoreTally::CScoreTally(int score, int seconds, TallyPoint scorePos, TallyPoint timePos,
                         DOB_IMAGE screen, const char* fontName)
    : screen_(screen), score_(score), seconds_(seconds), scorePos_(scorePos), timePos_(timePos) {
    DOB_IMAGE font = DOB_ImageLoad(fontName);
    if (font > 0) {
        w_ = DOB_ImageGetWidth(font) / kGlyphs;
        h_ = DOB_ImageGetHeight(font);
    }
    // The colon is drawn before the screen is copied, so the background copy keeps it under every
    // redraw.
    drawGlyph(screen_, timePos_.x - 2 * w_ + 7, timePos_.y, font, kColonGlyph, w_, h_);
    if (screen_ > 0)
        background_ = DOB_ImageCreate(screen_, IMAGE_TRANSFORM_COPY);
    if (w_ > 0 && h_ > 0 && w_ % 2 == 0)
        stripA_ = DOB_ImageCreateEmpty(w_, 12 * h_);
    if (stripA_ > 0) {
        DOB_ImageFill(stripA_, kRgbMagenta);
        DOB_ImageSetColorKey(stripA_, kRgbMagenta);
        // Cells 1 to 10 of a strip hold 0 to 9, so digit d sits at cell d+1.
        for (int d = 0; d <= 9; ++d)
            drawGlyph(stripA_, 0, (d + 1) * h_, font, kZeroGlyph + d, w_, h_);
        stripB_ = DOB_ImageCreate(stripA_, IMAGE_TRANSFORM_COPY);
        // Strip A gets 0 below its 9 and 9 above its 0, so a rolling 9 shows 0 next and a 0
        // rolling back shows 9; strip B, copied before, gets 5 above its 0 for the tens of
        // seconds.
        drawGlyph(stripA_, 0, 11 * h_, font, kZeroGlyph, w_, h_);
        drawGlyph(stripA_, 0, 0, font, kZeroGlyph + 9, w_, h_);
        drawGlyph(stripB_, 0, 0, font, kZeroGlyph + 5, w_, h_);
    }
    deleteImage(font);
}

CScoreTally::~CScoreTally() {
    Release();
}

void CScoreTally::Release() {
    deleteImage(background_);
    deleteImage(stripA_);
    deleteImage(stripB_);
}

void CScoreTally::SplitNumbers(int score, int seconds) {
    for (int& d : scoreDigits_) {
        d = score % 10;
        score /= 10;
    }
    // E.g. 754 seconds is 12:34: digits 4, 3, 2, 1 from the seconds' units up.
    timeDigits_[kSecUnits] = (seconds % 60) % 10;
    timeDigits_[kSecTens] = (seconds % 60) / 10 % 10;
    timeDigits_[kMinUnits] = (seconds / 60) % 10;
    timeDigits_[kMinTens] = (seconds / 600) % 10;
}

void CScoreTally::DrawCell(int x, int y, DOB_IMAGE strip, int sourceY) {
    // The background is put back first, so the glyph's magenta-keyed parts do not show the digit
    // drawn before.
    DOB_ImageDrawPart(screen_, x, y, background_, x, y, w_, h_);
    DOB_ImageDrawPart(screen_, x, y, strip, 0, sourceY, w_, h_);
}

void CScoreTally::DrawScoreDigit(int i, int offset) {
    const int d = scoreDigits_[static_cast<size_t>(i)];
    DrawCell(scorePos_.x - i * w_, scorePos_.y, stripA_, h_ * (d + 1) + offset);
}

void CScoreTally::DrawTimeDigit(int i, int offset) {
    // Columns left of the units in glyph widths, plus 14 pixels for the minutes, leaving room for
    // the colon.
    static constexpr int kCellShift[4][2] = {{0, 0}, {1, 0}, {3, 14}, {4, 14}};
    const int x = timePos_.x - kCellShift[i][0] * w_ + kCellShift[i][1];
    const int d = timeDigits_[static_cast<size_t>(i)];
    // Time digits roll upward toward d-1 while score digits roll downward toward d+1.
    DrawCell(x, timePos_.y, i == kSecTens ? stripB_ : stripA_, h_ * (d + 1) - offset);
}

void CScoreTally::DrawAll() {
    for (int i = 0; i < 5; ++i)
        DrawScoreDigit(i, 0);
    for (int i = 0; i < 4; ++i)
        DrawTimeDigit(i, 0);
}

void CScoreTally::CountOneSecond() {
    // Counts time down with borrow, seconds' tens wrapping to 5, and the score up with carry:
    // 10:00 becomes 09:59 and 1999 becomes 2000.
    static constexpr int kTimeWrap[4] = {9, 5, 9, 9};
    for (int i = 0; i < 4; ++i) {
        int& d = timeDigits_[static_cast<size_t>(i)];
        if (d > 0) {
            --d;
            break;
        }
        d = kTimeWrap[i];
    }
    for (int& d : scoreDigits_) {
        if (d < 9) {
            ++d;
            break;
        }
        d = 0;
    }
}

int CScoreTally::Run() {
    SplitNumbers(score_, seconds_);
    const int final = score_ + seconds_;
    int result = 1;
    DrawAll();
    StepPacer pacer(kSubStepMs);
    bool cut = false;
    for (int s = 0; s < seconds_ && !cut; ++s) {
        // Offsets 0 to h_ roll each changing digit by one full cell.
        for (int j = 0; j <= h_ && !cut; ++j) {
            for (int i = 0; i < 5; ++i) {
                DrawScoreDigit(i, j);
                // Only digits that will carry roll: units always, then the next while the one
                // below is 9.
                if (scoreDigits_[static_cast<size_t>(i)] != 9)
                    break;
            }
            for (int i = 0; i < 4; ++i) {
                DrawTimeDigit(i, j);
                if (timeDigits_[static_cast<size_t>(i)] != 0)
                    break;
            }
            const int32_t e = DOB_EventGet();
            if (e == kEvQuit) {
                result = -1;
                cut = true;
            } else if (e & DOB_EVENT_KEYDOWN) {
                if (e == kEvPauseKey)
                    DOB_IdleSet();
                cut = true;
            } else {
                pacer.wait();
            }
        }
        if (!cut)
            CountOneSecond();
    }
    // However the count ended, the final score and zero time are drawn.
    SplitNumbers(final, 0);
    DrawAll();
    DOB_ScreenUpdate();
    return result;
}

int RevealTiles(DOB_IMAGE picture) {
    constexpr int kTileW = 64, kTileH = 60;
    const DOB_IMAGE screen = DOB_ImageGetScreen();
    StepPacer pacer(23);
    auto tile = [&](int col, int row) {
        const int x = col * kTileW, y = row * kTileH;
        DOB_ImageDrawPart(screen, x, y, picture, x, y, kTileW, kTileH);
        DOB_ScreenUpdate();
        pacer.wait();
    };
    // A 10 x 8 grid of 64 x 60 tiles: one checkerboard half left to right, then the other half
    // right to left, 23 ms apart.
    for (int col = 0; col < 10; ++col)
        for (int row = col % 2; row < 8; row += 2)
            tile(col, row);
    for (int col = 9; col >= 0; --col)
        for (int row = 1 - col % 2; row < 8; row += 2)
            tile(col, row);
    return 0;
}

int RevealColumns(DOB_IMAGE picture) {
    constexpr int kColumns = 16, kColW = 40, kH = 480;
    const DOB_IMAGE screen = DOB_ImageGetScreen();
    std::array<DOB_IMAGE, kColumns> cols{};
    if (DOB_ImageIsValid(picture)) {
        for (int c = 0; c < kColumns; ++c) {
            cols[static_cast<size_t>(c)] = DOB_ImageCreateEmpty(kColW, kH);
            DOB_ImageDrawPart(cols[static_cast<size_t>(c)], 0, 0, picture, c * kColW, 0, kColW, kH);
        }
    }
    StepPacer pacer(kSubStepMs);
    // Widths 2, 6, ... 38 grow every column from its own 40-pixel slice; the last pass draws the
    // whole picture.
    for (int width = 2; width <= kColW; width += 4) {
        for (int c = 0; c < kColumns; ++c) {
            DOB_IMAGE scaled = DOB_ImageCreateScaled(cols[static_cast<size_t>(c)], width, kH);
            DOB_ImageDraw(screen, c * kColW, 0, scaled);
            DOB_ScreenUpdate();
            deleteImage(scaled);
            pacer.wait();
        }
    }
    DOB_ImageDraw(screen, 0, 0, picture);
    DOB_ScreenUpdate();
    for (DOB_IMAGE& c : cols)
        deleteImage(c);
    return 0;
}

int ShowLevelComplete(int score, int secondsLeft, int winLevelTune) {
    DOB_MusicPlay(winLevelTune);
    DOB_IMAGE pic = DOB_ImageLoad("DATA/level_complete.jpg");
    RevealTiles(pic);
    CScoreTally tally(score, secondsLeft, {555, 199}, {555, 253}, DOB_ImageGetScreen(),
                      "DATA/font.gif");
    // Drains up to 20 pending events; a quit or pause is posted back for the tally loop to take.
    for (int i = 0; i < 20; ++i) {
        const int32_t e = DOB_EventGet();
        if (e == 0)
            break;
        if (e == kEvQuit || e == kEvPauseKey) {
            DOB_EventPost(e);
            break;
        }
    }
    DOB_ScreenSelect("LevelOver_Scr", 1);
    const int result = tally.Run() == -1 ? -1 : WaitKeyOrQuit();
    DOB_IdleClear();
    DOB_ScreenSelect("NoRegion", 1);
    DOB_MusicStop(winLevelTune);
    deleteImage(pic);
    tally.Release();
    return result;
}

int ShowGameWon(int winGameTune) {
    DOB_MusicPlay(winGameTune);
    DOB_IMAGE pic = DOB_ImageLoad("DATA/crabend.jpg");
    RevealColumns(pic);
    DOB_ScreenSelect("GameWin_Scr", 1);
    DOB_IdleSet();
    const int result = WaitKeyOrQuit();
    DOB_IdleClear();
    DOB_ScreenSelect("NoRegion", 1);
    DOB_MusicStop(winGameTune);
    deleteImage(pic);
    return result;
}

}  // namespace quillo
