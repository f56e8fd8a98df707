/*
 * Turns each row of a small table into a list of equal boxes, coloured by box index and a per-set
 * salt, and passes the list to BoxSheet for writing.
 */
#include "tools/gen_sample_bundle/StandInSheets.h"

#include "tests/support/sprites/BoxSheet.h"

#include <cstdint>
#include <vector>

namespace {

struct StandIn {
    const char* file;
    int boxes;
    int width, height;
};

// 157: the deck's army portraits (awakening level x 12 + unit) and skill previews;
// 194: the battle tutorial's pointers and panels.
const StandIn kStandIns[] = {
    {"skill_preview1.vt", 60, 80, 80},
    {"in_tutorial.vt", 40, 80, 60},
};

constexpr int kStandInSheetWidth = 1024;
constexpr int kFrameMs = 500;

testsupport::BoxColor ColourOf(int index, int salt)
{
    // The remainders keep each channel within 40 to 239, so the casts lose nothing; index 1 with
    // salt 50 gives 157, 219, 153.
    return testsupport::BoxColor{static_cast<uint8_t>(40 + (index * 67 + salt) % 200),
                                 static_cast<uint8_t>(40 + (index * 29 + salt * 7) % 200),
                                 static_cast<uint8_t>(40 + (index * 113) % 200)};
}

} // namespace

bool StandInSheets::Write(const std::string& folder)
{
    bool written = true;
    int salt = 0;
    for (const StandIn& standIn : kStandIns) {
        std::vector<testsupport::SheetBox> boxes;
        for (int index = 0; index < standIn.boxes; ++index)
            boxes.push_back(testsupport::SheetBox::Centred(standIn.width, standIn.height, ColourOf(index, salt)));
        // The call stands left of && so that a failed set doesn't stop the later ones from being
        // written.
        written = testsupport::BoxSheet::Write(folder, standIn.file, testsupport::BoxSheet::PictureFor(standIn.file),
                                               boxes, kStandInSheetWidth, kFrameMs) &&
                  written;
        salt += 50;
    }
    return written;
}
