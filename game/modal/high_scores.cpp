/*
 * Shows the high-score table and, for a score that earns a place, lets the player type a name into
 * its row. ShowHighScores loads the stored table, inserts the new score and lays the rows out in
 * the scores font. It then draws the table over its background, runs name entry, stores the table
 * when a score entered, and waits on an exit button. ScoresLoad and ScoresSave wrap the store, and
 * LayOutScores fits the score column into the row bars. A ScoresScreen gathers the font, pictures
 * and previous screen so that they are released and restored on every return.
 */
#include "game/modal/high_scores.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "engine/core.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "engine/store.h"
#include "engine/streams.h"
#include "game/modal/blink.h"
#include "gfx/font.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"
#include "gfx/transform.h"

namespace quillo {

StoredTable ScoresLoad(ScoreTable& table) {
    table.entries.clear();
    ScoreBlock block{};
    // A read that does not return 1 gives the default table; StoreHas tells a damaged stored value
    // from a missing one.
    if (DOB_FileRead(kScoreStoreName, block.data(), static_cast<int>(block.size())) != 1) {
        table = ScoresDefault();
        return StoreHas(kScoreStoreName) ? StoredTable::Damaged : StoredTable::Missing;
    }
    // ScoresDecode already puts the default table in place when the block does not parse.
    return ScoresDecode(block, table) ? StoredTable::Read : StoredTable::Damaged;
}

bool ScoresSave(const ScoreTable& table, StoredTable found) {
    if (found == StoredTable::Damaged) {
        // The player's old table is never lost: it may still be mended by
        // hand.
        std::string kept = StoreSetAside(kScoreStoreName);
        if (!kept.empty())
            std::fprintf(stderr,
                         "quillo: the stored high-score table could not be read; it is kept as "
                         "%s and a new table is started\n",
                         kept.c_str());
    }
    ScoreBlock block = ScoresEncode(table);
    if (DOB_FileWrite(kScoreStoreName, block.data(), static_cast<int>(block.size())) == 1)
        return true;
    std::string path = StoreValuePath(kScoreStoreName);
    std::fprintf(
        stderr, "quillo: cannot write the high-score table to %s\n",
        path.empty() ? "the data folder (neither XDG_DATA_HOME nor HOME is set)" : path.c_str());
    return false;
}

void ScoresPad(ScoreTable& table, int width) {
    for (ScoreEntry& e : table.entries)
        fill_free_string(e.name, width);
}

std::string ScoreText(int32_t score) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", static_cast<int>(score));
    return buf;
}

ScoresLayout LayOutScores(const ScoreTable& table, int font) {
    ScoresLayout at;
    at.rowHeight = DOB_FontGetHeight(font);
    at.nameX = kScoresNumberX + DOB_FontGetWidth(font, "10. ");
    // The bar width is rounded down to even by clearing bit 0: if the five zeros are 61 pixels
    // wide, 520 + 61 - 50 = 531 becomes 530.
    at.barWidth = (kScoresScoreX + DOB_FontGetWidth(font, "00000") - 50) & ~1;
    // The score column ends inside the bar: a wider score than five digits
    // moves the column left, and the names' leaders end before it.
    int widest = 0;
    for (const ScoreEntry& e : table.entries)
        widest = std::max(widest, DOB_FontGetWidth(font, ScoreText(e.score).c_str()));
    // With a 530 bar ending at 55 + 530 = 585, a widest score of 60 pixels gives 525 and the
    // column stays at 520; one of 72 gives 513, and nameWidth shrinks by 7 to 398.
    at.scoreX = std::min(kScoresScoreX, kScoresBarX + at.barWidth - widest);
    at.nameWidth = kScoresNameWidth - (kScoresScoreX - at.scoreX);
    return at;
}

}  // namespace quillo

using namespace quillo;

namespace {

constexpr int kBlendFactor = 20;
constexpr int kWaitTurns = 5;
constexpr int kWaitSleepMs = 50;

std::string positionText(int row) {
    return std::to_string(row + 1) + ".";
}

bool isNameKey(int32_t e) {
    if (EventType(e) != DOB_EVENT_KEYDOWN)
        return false;
    int32_t code = EventCode(e);
    // Name entry reacts to these keys only: DOB_KEYC, Enter, Escape, Backspace, Space and A to Z;
    // other events are skipped while waiting.
    return code == DOB_KEYC || code == vk::Enter || code == vk::Escape || code == vk::Backspace ||
           code == vk::Space || (code >= 'A' && code <= 'Z');
}

void darken(DOB_IMAGE image, int x, int y, int width, int height) {
    uint16_t* px = DOB_ImageGetPixels(image);
    if (!px)
        return;
    // The pitch is halved to count 16-bit pixels per row, as the blend walks the uint16_t buffer.
    DOB_ImageBlendRect(px, x, y, width, height, DOB_ImageGetPitch(image) / 2, kBlendFactor, 0);
}

// Everything the screen holds, freed in one place whichever way it ends.
struct ScoresScreen {
    int font = -1;
    int previousFont = 0;
    DOB_IMAGE background = 0;
    DOB_IMAGE exitButton = 0;
    std::string previousScreen;
    bool screenSelected = false;

    // Releases in reverse of loading and skips handles not above 0; the previous font is always
    // selected again, and the previous screen only once it was changed.
    ~ScoresScreen() {
        if (exitButton > 0)
            DOB_ImageDelete(exitButton);
        if (background > 0)
            DOB_ImageDelete(background);
        if (font > 0)
            DOB_FontDelete(font);
        DOB_FontSelect(previousFont);
        if (screenSelected)
            DOB_ScreenSelect(previousScreen.c_str(), 1);
    }
};

}  // namespace

int quillo::ShowHighScores(int /*unused*/, const int32_t* newScore, const MenuSounds& sounds) {
    if (!EngineRunning())
        return 0;
    // A null score is the viewing form; 0 never enters the table, so nothing is typed or stored.
    const int32_t s = newScore ? *newScore : 0;
    bool leave = true;

    ScoreTable table;
    const StoredTable found = ScoresLoad(table);
    const int n = ScoresInsert(table, s);

    ScoresScreen res;
    res.font = DOB_FontCreate("scores.fnt", "");
    res.previousFont = DOB_FontGetSelected();
    DOB_FontSelect(res.font);
    const ScoresLayout at = LayOutScores(table, DOB_FontGetSelected());
    // Names are padded after layout so their leaders stop where the score column starts.
    ScoresPad(table, at.nameWidth);

    res.background = DOB_ImageLoad("DATA\\highscores.jpg");
    if (res.background <= 0)
        return -1;

    res.previousScreen = DOB_ScreenGetCurrent();
    res.screenSelected = true;
    DOB_ScreenSelect("NoRegion", 1);

    const int font = DOB_FontGetSelected();
    const int rowH = at.rowHeight;
    const int nameX = at.nameX;
    const int barW = at.barWidth;
    const DOB_IMAGE screen = DOB_ImageGetScreen();
    auto rowTop = [&](int row) { return kScoresTop + row * rowH; };

    DOB_ImageDraw(screen, 0, 0, res.background);
    for (int i = 0; i < static_cast<int>(table.entries.size()); ++i) {
        darken(screen, kScoresBarX, rowTop(i) + 2, barW, rowH - 2);
        DOB_ImageDrawText(screen, positionText(i).c_str(), kScoresNumberX, rowTop(i),
                          kScoresTextRgb);
        DOB_ImageDrawText(screen, table.entries[static_cast<size_t>(i)].name.c_str(), nameX,
                          rowTop(i), kScoresTextRgb);
        DOB_ImageDrawText(screen, ScoreText(table.entries[static_cast<size_t>(i)].score).c_str(),
                          at.scoreX, rowTop(i), kScoresTextRgb);
    }
    DOB_ScreenUpdate();

    if (n != -1 && barW > 0 && rowH > 2) {
        // The row being typed into: its bar and fixed texts, and a working copy.
        DOB_IMAGE row = DOB_ImageCreateEmpty(barW, rowH - 2);
        DOB_ImageFill(row, kRgbMagenta);
        DOB_ImageSetColorKey(row, kRgbMagenta);
        // The row image holds the background under this row's bar, darkened, with its position and
        // score. Texts sit at y = -2 because the image starts 2 pixels below the row's top, and x
        // values subtract kScoresBarX for the same reason.
        DOB_ImageDrawPart(row, 0, 0, res.background, kScoresBarX, rowTop(n) + 2, barW, rowH - 2);
        darken(row, 0, 0, barW, rowH - 2);
        DOB_ImageDrawText(row, positionText(n).c_str(), 5, -2, kScoresTextRgb);
        DOB_ImageDrawText(row, ScoreText(s).c_str(), at.scoreX - kScoresBarX, -2, kScoresTextRgb);
        DOB_IMAGE work = DOB_ImageClone(row);

        std::string typed;
        std::string shown = "_";
        // The leader follows the cursor: "_" padded to nameWidth with its first character dropped,
        // so it begins where the cursor ends.
        std::string leader = "_";
        fill_free_string(leader, at.nameWidth);
        leader.erase(0, 1);
        SetRawKeys(true);

        auto drawRow = [&](bool withLeader) {
            DOB_ImageDraw(work, 0, 0, row);
            DOB_ImageDrawText(work, shown.c_str(), nameX - kScoresBarX, -2, kScoresTextRgb);
            if (withLeader)
                DOB_ImageDrawText(work, leader.c_str(),
                                  nameX - kScoresBarX + DOB_FontGetWidth(font, shown.c_str()), -2,
                                  kScoresTextRgb);
            DOB_ImageDraw(screen, kScoresBarX, rowTop(n) + 2, work);
        };

        bool typing = true;
        drawRow(true);
        while (typing) {
            int32_t key = 0;
            // Waits up to five turns of 50 ms, about 250 ms, for a quit event or a name key.
            for (int turn = 0; turn < kWaitTurns && !key; ++turn) {
                int32_t e = DOB_EventGet();
                DOB_Sleep(kWaitSleepMs);
                if (e == kEvQuit || isNameKey(e))
                    key = e;
            }
            // The cursor blinks with every wait.
            drawRow(true);
            // Toggles the cursor for the next draw: with typed "AB", shown goes from "AB_" to "AB"
            // and back.
            shown = shown != typed ? typed : typed + "_";
            if (!key)
                continue;

            const int32_t code = EventCode(key);
            // On quit the typed name is kept and quit is posted again as a system event; as with
            // DOB_KEYC, the exit wait is skipped and 0 is returned.
            if (key == kEvQuit) {
                SetRawKeys(false);
                DOB_EventPostPair(DOB_EVENT_SYSTEM, DOB_CODE_QUIT);
                table.entries[static_cast<size_t>(n)] = {typed, s};
                leave = false;
                typing = false;
            } else if (code == DOB_KEYC) {
                table.entries[static_cast<size_t>(n)] = {typed, s};
                leave = false;
                typing = false;
            } else if (code == vk::Enter || code == vk::Escape) {
                // Enter and Escape both keep the name; the row is drawn once more with the padded
                // name and no cursor.
                shown = typed;
                fill_free_string(shown, at.nameWidth);
                drawRow(false);
                table.entries[static_cast<size_t>(n)] = {typed, s};
                typing = false;
            } else {
                if (code == vk::Backspace) {
                    if (!typed.empty())
                        typed.pop_back();
                } else if (typed.size() < kMaxNameLength) {
                    typed.push_back(static_cast<char>(code));
                }
                shown = typed + "_";
                leader = shown;
                fill_free_string(leader, at.nameWidth);
                // Dropping shown's length leaves only the dots that follow the name and cursor.
                leader.erase(0, shown.size());
                drawRow(true);
            }
        }
        SetRawKeys(false);
        DOB_ImageDelete(work);
        DOB_ImageDelete(row);
    }

    // Stored only when a new score entered: viewing leaves the store as it
    // was, and a damaged stored table is replaced (and kept aside) only for a
    // table worth keeping.
    if (n != -1)
        ScoresSave(table, found);
    if (!leave)
        return 0;

    res.exitButton = DOB_ImageLoad("DATA/hiscores_exitbutton.jpg");
    if (res.exitButton <= 0)
        return -1;
    DOB_ScreenPlaceMask("Score_Scr", kScoresMaskX, kScoresMaskY);
    DOB_ScreenSelect("Score_Scr", 1);

    const int exitW = DOB_ImageGetWidth(res.exitButton);
    const int exitH = DOB_ImageGetHeight(res.exitButton);
    auto showButton = [&](bool on) {
        if (on)
            DOB_ImageDraw(screen, kScoresExitX, kScoresExitY, res.exitButton);
        else
            DOB_ImageDrawPart(screen, kScoresExitX, kScoresExitY, res.background, kScoresExitX,
                              kScoresExitY, exitW, exitH);
    };
    bool hand = false;
    for (;;) {
        const int32_t e = DOB_EventGet();
        // The button is drawn lit while the pointer is in the mask's region and plain otherwise;
        // the hover sound plays only on entering.
        const bool handNow = PointerOverRegion();
        showButton(handNow);
        if (handNow && !hand)
            DOB_SoundPlay(sounds.hover);
        hand = handNow;
        if (e == kEvSelectKey || e == kEvEscapeKey)
            break;
        // User event 10 with DOB_SELECT is the button press: sound, three blinks, then leave.
        if (e == (DobEventUser(10) | DOB_SELECT)) {
            DOB_SoundPlay(sounds.press);
            BlinkButton(showButton);
            break;
        }
        // Quit returns -1 here, while quit during name entry returns 0.
        if (e == kEvQuit)
            return -1;
    }
    return 0;
}
