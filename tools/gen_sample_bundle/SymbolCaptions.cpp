#include "tools/gen_sample_bundle/SymbolCaptions.h"

#include "tests/support/sprites/LabelFont.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

namespace {

struct SymbolCaptionList {
    const char* setFile;
    int index;
    std::vector<SymbolCaptions::Caption> captions;
};

// The equipment pages' hero and army panels from their top left corner: the hit points, attack,
// defence and attack interval the comparison rows write beside these.
const std::vector<SymbolCaptions::Caption> kComparisonRows = {
    {"HP", 106, 228, 38, 18}, {"Atk", 104, 257, 38, 18}, {"Def", 203, 227, 38, 18}, {"Interval", 190, 258, 52, 18}};

// The automatic equipment result's stat column around its centre: the hero's hit points,
// defence, mean attack and attack interval written from 25 left of the centre, 30 apart from
// 60 above it, and the speed gauge 60 below it.
const std::vector<SymbolCaptions::Caption> kEquipmentResultColumn = {{"HP", -49, -68, 22, 16},
                                                                     {"Def", -49, -38, 22, 16},
                                                                     {"Atk", -49, -8, 22, 16},
                                                                     {"Int", -49, 22, 22, 16},
                                                                     {"Spd", -49, 52, 22, 16}};
constexpr int kEquipmentResultColumnFrame = 56;

// The result panel (cleared) around its origin: world and stage above the numbers at the top, the
// hero's and the pet's experience bars with their levels, the blue gained, the clear times
// within which the time score counts three and two times, the score parts and the total.
const SymbolCaptionList kCaptions[] = {
    {"result_board.vt",
     0,
     {{"World", -110, -125, 55, 10},
      {"Stage", 85, -125, 55, 10},
      {"Hero", -272, -72, 60, 14},
      {"Lv", -85, -72, 25, 14},
      {"Pet", -272, -26, 60, 14},
      {"Lv", -85, -26, 25, 14},
      {"Blue", -144, 3, 75, 10},
      {"Time x3", 190, 0, 60, 10},
      {"Time x2", 110, 0, 60, 10},
      {"Attack", -272, 65, 80, 14},
      {"Skill", -272, 93, 80, 14},
      {"Time", -272, 117, 80, 8},
      {"Total", 175, 80, 100, 9}}},
    // The reward row: the bag's free slots and its capacity, drawn side by side at its left end.
    {"result_board.vt", 4, {{"Bag slots", -280, -10, 100, 10}, {"/", -236, 4, 12, 16}}},
    // The pet combination page's back button, whose touch area overhangs the panel's top right corner under the
    // currency bar: its part below the bar.
    {"ui_charactermix.vt", 0, {{"Back", 282, -178, 60, 28}}},
    {"itemshop.vt", 0, kComparisonRows},
    {"itemshop.vt", 1, kComparisonRows},
    {"ko_item_popup.vt", testsupport::LobbySpriteFixtures::ItemPopupSymbol(kEquipmentResultColumnFrame),
     kEquipmentResultColumn},
};

} // namespace

std::vector<SymbolCaptions::Caption> SymbolCaptions::Of(const std::string& setFile, int index)
{
    for (const SymbolCaptionList& list : kCaptions) {
        if (setFile == list.setFile && index == list.index)
            return list.captions;
    }
    return {};
}

bool SymbolCaptions::Draw(testsupport::SpriteSheet& sheet, const std::string& setFile, int index,
                          const SetFile::Symbol& symbol, uint8_t ink)
{
    const std::vector<Caption> captions = Of(setFile, index);
    bool drawn = !captions.empty();
    for (const Caption& caption : captions) {
        const testsupport::LabelBox box{symbol.x + symbol.hotX + caption.x, symbol.y + symbol.hotY + caption.y,
                                        caption.width, caption.height};
        drawn = testsupport::LabelFont::Draw(sheet, box, caption.text, ink, ink, ink) && drawn;
    }
    return drawn;
}
