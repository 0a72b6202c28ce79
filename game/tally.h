#pragma once
// The screens that reward the player: level complete, with the odometer that
// rolls the seconds left into the score, and the game won.

#include <array>

#include "gfx/image.h"

namespace quillo {

struct TallyPoint {
    int x, y;
};

// The level-complete odometer: five score digits and a m m : s s clock,
// each digit cell drawn from a strip of glyphs so that it can roll.
class CScoreTally {
  public:
    // Draws the clock's colon on `screen`, keeps a copy of the screen as it is
    // then and builds the two digit strips from the font picture `fontName`.
    CScoreTally(int score, int seconds, TallyPoint scorePos, TallyPoint timePos, DOB_IMAGE screen,
                const char* fontName);
    ~CScoreTally();
    CScoreTally(const CScoreTally&) = delete;
    CScoreTally& operator=(const CScoreTally&) = delete;

    // Rolls the seconds into the score one by one: 1 when done or cut short
    // by a key, -1 on the quit event. Either way the final numbers are shown.
    int Run();
    // Deletes the background copy and the strips (also done on destruction).
    void Release();

  private:
    enum TimeDigit { kSecUnits, kSecTens, kMinUnits, kMinTens };
    void SplitNumbers(int score, int seconds);
    void DrawScoreDigit(int i, int offset);
    void DrawTimeDigit(int i, int offset);
    void DrawAll();
    void DrawCell(int x, int y, DOB_IMAGE strip, int sourceY);
    void CountOneSecond();

    DOB_IMAGE screen_;
    DOB_IMAGE background_ = 0;
    DOB_IMAGE stripA_ = 0;
    DOB_IMAGE stripB_ = 0;
    int score_, seconds_;
    TallyPoint scorePos_, timePos_;
    int w_ = 0, h_ = 0;
    std::array<int, 5> scoreDigits_{};
    std::array<int, 4> timeDigits_{};
};

// Lays the picture onto the screen image in 80 tiles, checkerboard order.
int RevealTiles(DOB_IMAGE picture);
// Grows the picture onto the screen image out of 16 narrow columns.
int RevealColumns(DOB_IMAGE picture);

// score: the total including this level's points. -1 quit, 0 continue.
int ShowLevelComplete(int score, int secondsLeft, int winLevelTune);
int ShowGameWon(int winGameTune);

}  // namespace quillo
