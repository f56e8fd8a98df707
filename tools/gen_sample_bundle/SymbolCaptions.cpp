#include "tools/gen_sample_bundle/SymbolCaptions.h"

#include "tests/support/sprites/LabelFont.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tools/gen_sample_bundle/CaptionWords.h"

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
                                                                     {"Spd", -49, 52, 18, 16}};
constexpr int kEquipmentResultColumnFrame = 56;

// The daily-mission board's line rewards about their centre: the lines needed, 100 left and 15 up, followed by a
// word that reads after one line or more, and the reward, 84 right and 11 up.
const std::vector<SymbolCaptions::Caption> kLineRewardContents = {{"Line(s)", -90, -22, 50, 14},
                                                                  {"Reward", 40, 8, 60, 14}};
// The pet combination page about the screen's centre point, a pet to combine or not: its back button, whose touch
// area overhangs the panel's top right corner under the currency bar (its part below the bar), and the pet's
// level, hit points and attack.
const std::vector<SymbolCaptions::Caption> kCombinationPage = {
    {"Back", 282, -178, 60, 28}, {"Lv", -246, -180, 30, 14}, {"HP", -300, 24, 30, 14}, {"Atk", -215, 24, 30, 14}};

// The upgrade question's stat panels about their middle: the values now stand in the left half, those after
// the upgrade in the right, each line's bonus above.
const std::vector<SymbolCaptions::Caption> kUpgradeHalves = {{"Now", -98, -18, 30, 12}, {"After", 30, -18, 40, 12}};

// The upgrade result's line after the upgrade about its middle: the value right of the stat icon.
const std::vector<SymbolCaptions::Caption> kUpgradedLine = {{"After", -66, -7, 36, 14}};

// The upgrade result's band between the lines about its middle: the line before the upgrade just above it, and the
// new line's bonus, right-aligned at the band's bottom right corner, where the new line begins.
const std::vector<SymbolCaptions::Caption> kUpgradeBand = {{"Before", -96, -13, 44, 12}, {"Bonus", 30, 1, 44, 14}};

// The battle's speed button about its middle: what its lower half shows.
const std::vector<SymbolCaptions::Caption> kSpeedCaption = {{"Speed", -24, -15, 48, 11}};

const std::vector<SymbolCaptions::Caption> kDefenceResult = {
    {"Step", 70, -131, 40, 14},    {"Hero", -272, -72, 60, 14},  {"Lv", -85, -72, 25, 14},
    {"Pet", -272, -26, 60, 14},    {"Lv", -85, -26, 25, 14},     {"Blue", -110, 3, 75, 10},
    {"Base HP", -24, -31, 50, 16}, {"Attack", -160, 76, 80, 14}, {"Skill", -160, 110, 80, 14},
    {"Total", 215, 80, 60, 9},     {"Retry", 305, 50, 70, 14}};

const std::vector<SymbolCaptions::Caption> kPrizesLeft = {{"Left", -86, 72, 40, 16}};

const std::vector<SymbolCaptions::Caption> kRankBadge = {{"Rank", -14, -19, 28, 10}};

// The result panel (cleared) around its origin: world and stage above the numbers at the top, the
// hero's and the pet's experience bars with their levels, the blue gained, the clear times
// within which the time score counts three and two times, the score parts, the total (over its right end, where
// the total is right-aligned, so a short one stands under it too) and, over
// its soul cost at the panel's right end, the retry.
const SymbolCaptionList kCaptions[] = {
    {"result_board.vt",
     0,
     {{"World", -110, -125, 55, 10},
      {"Stage", 85, -125, 55, 10},
      {"Hero", -272, -72, 60, 14},
      {"Lv", -85, -72, 25, 14},
      {"Pet", -272, -26, 60, 14},
      {"Lv", -85, -26, 25, 14},
      {"Blue", -110, 3, 75, 10},
      {"Time x3", 190, 0, 60, 10},
      {"Time x2", 110, 0, 60, 10},
      {"Attack", -160, 65, 80, 14},
      {"Skill", -160, 93, 80, 14},
      {"Time", -160, 117, 80, 8},
      {"Total", 215, 80, 60, 9},
      {"Retry", 305, 50, 70, 14}}},
    // The defence's result panel (cleared and not) around its origin: the defence's step above the numbers at the
    // top, the experience bars and the blue as on the result panel, the base's hit point bar, from 28 right and 33 up,
    // the attack and skill scores, the total and, when not cleared, the retry's soul cost.
    {"result_board.vt", 20, kDefenceResult},
    {"result_board.vt", 21, kDefenceResult},
    // The reward row: the bag's free slots and its capacity, drawn side by side at its left end.
    {"result_board.vt", 4, {{"Bag slots", -280, -10, 100, 10}, {"/", -236, 4, 12, 16}}},
    // The stage information's panel from its top left corner: the world's and the stage's numbers, 340 and 520
    // right of it, 65 down.
    {"stageselect.vt", 0, {{"World", 280, 58, 55, 14}, {"Stage", 460, 58, 55, 14}}},
    // The hero's level-up panel about its point, 25 below the popup's centre: the new level, 83 above that point
    // and 20 left of it.
    {"ui2.vt", testsupport::PopupSheet::kLevelUpPanelSymbol, {{"New level", -110, -90, 70, 14}}},
    // The battle's army slot frame about its point: the mana a summon costs, written leftwards from 10 left of the
    // frame's point and 15 up (the frame and the cost stand 15 higher with the slot's badge); the caption stands after
    // the cost on its row.
    {"ingameui.vt", 46, {{"MP", 0, -22, 26, 14}}},
    // The battle's speed button by speed, the speed in its lower half.
    {"pause.vt", 11, kSpeedCaption},
    {"pause.vt", 12, kSpeedCaption},
    {"pause.vt", 13, kSpeedCaption},
    // The rival box from its top left corner: the rival's best score, written from 42 right and 18 down under
    // the rival's name, and the player's score, 56 down at the screen's right edge.
    {"ingameui.vt", 153, {{"Best", 100, 21, 40, 14}, {"Score", 45, 57, 40, 14}}},
    {"event2.vt", 45, kLineRewardContents},
    {"event2.vt", 46, kLineRewardContents},
    {"event2.vt", 47, kLineRewardContents},
    // The pet collection about the screen's centre point: the counts of pets owned of all and at level 5, 155
    // down; the shown pet's level, hit points and attack.
    {"ui_characterlist.vt",
     0,
     {{"Owned", 10, 156, 50, 14},
      {"Pets", 150, 156, 50, 14},
      {"Lv 5 pets", 274, 156, 56, 14},
      {"Lv", -300, -178, 30, 14},
      {"HP", -345, 24, 30, 14},
      {"Atk", -255, 24, 30, 14}}},
    {"ui_charactermix.vt", 0, kCombinationPage},
    {"ui_charactermix.vt", 1, kCombinationPage},
    {"ko_item_popup.vt", testsupport::LobbySpriteFixtures::ItemPopupSymbol(46), kUpgradeHalves},
    {"ko_item_popup.vt", testsupport::LobbySpriteFixtures::ItemPopupSymbol(169), kUpgradeHalves},
    {"ko_item_popup.vt", testsupport::LobbySpriteFixtures::ItemPopupSymbol(170), kUpgradeHalves},
    {"itemshop.vt", 0, kComparisonRows},
    {"itemshop.vt", 1, kComparisonRows},
    {"ko_item_popup.vt", testsupport::LobbySpriteFixtures::ItemPopupSymbol(kEquipmentResultColumnFrame),
     kEquipmentResultColumn},
    {"ko_item_popup.vt", testsupport::LobbySpriteFixtures::ItemPopupSymbol(4), kUpgradedLine},
    {"ko_item_popup.vt", testsupport::LobbySpriteFixtures::ItemPopupSymbol(47), kUpgradeBand},
    // The friend ranking's rank badges about their middle, where the rank stands.
    {"ui_kakao2.vt", 29, kRankBadge},
    {"ui_kakao2.vt", 30, kRankBadge},
    {"ui_kakao2.vt", 31, kRankBadge},
    {"ui_kakao2.vt", 32, kRankBadge},
    // The lottery machine about its middle: its heading above the strip of cards, and the leaf price of a spin
    // written centred 140 below the middle, under the strip.
    {"lottery.vt", 0, {{"Lottery", -90, -146, 180, 40}, {"Leaf per spin", -200, 128, 180, 20}}},
    // The lottery's cards about their middle: the count of prizes left, written centred 80 below it.
    {"lottery.vt", 46, kPrizesLeft},
    {"lottery.vt", 47, kPrizesLeft},
    // The deck's start button from its top left corner: the stage's soul cost, 15 right of its middle and 22 down.
    {"lobby_button.vt", 2, {{"Soul", 22, 46, 30, 12}}},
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
                          const SetFile::Symbol& symbol, uint8_t ink, const std::string& language)
{
    const std::vector<Caption> captions = Of(setFile, index);
    bool drawn = !captions.empty();
    for (const Caption& caption : captions) {
        const testsupport::LabelBox box{symbol.x + symbol.hotX + caption.x, symbol.y + symbol.hotY + caption.y,
                                        caption.width, caption.height};
        drawn =
            testsupport::LabelFont::Draw(sheet, box, CaptionWords::In(language, caption.text), ink, ink, ink) && drawn;
    }
    return drawn;
}
