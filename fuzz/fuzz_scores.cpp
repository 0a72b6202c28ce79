// Any bytes as the high-score store: as a stored block (cut or padded with
// zeros to its 1024 bytes) and as the table's plain text. Whatever decodes
// must encode to a block that decodes to the same table, and encoding that
// table again gives the same block: viewing and re-saving a table the game
// accepted never changes or loses a row.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/modal/score_table.h"

namespace {

void roundTrip(const quillo::ScoreTable& table) {
    if (table.entries.size() != static_cast<size_t>(quillo::kScoreRows))
        __builtin_trap();  // the reader gives ten rows or the default table
    const quillo::ScoreBlock block = quillo::ScoresEncode(table);
    const quillo::ScoreTable again = quillo::ScoresDecode(block);
    if (!(again.entries == table.entries))
        __builtin_trap();  // a row changed or the table fell back to the default
    if (quillo::ScoresEncode(again) != block)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quillo::ScoreBlock block{};
    std::memcpy(block.data(), data, size < block.size() ? size : block.size());
    roundTrip(quillo::ScoresDecode(block));

    quillo::ScoreTable parsed;
    if (quillo::ScoresParse(std::string_view(reinterpret_cast<const char*>(data), size), parsed))
        roundTrip(parsed);
    return 0;
}
