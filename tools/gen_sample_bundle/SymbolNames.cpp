#include "tools/gen_sample_bundle/SymbolNames.h"

#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/ShopSpriteFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SkillFileRow.h"

#include <algorithm>

#include <cctype>
#include <iterator>
#include <map>
#include <vector>

namespace {

struct SymbolName {
    const char* setFile;
    int index;
    const char* name;
};

constexpr int kFirstArmyCell = 32;
constexpr int kArmyUnits = 12;
// The battle interface's two digit fonts, ten symbols each from the first.
constexpr int kFirstHudDigit = 24;
constexpr int kHudDigits = 20;
// The number fonts' glyphs, the same in every font: the digits, "/", "%", ":", "+", "-", "S",
// "." and ","; the minus, the dot and the comma are smaller than a label and keep their marks.
const char* const kNumberGlyphs[testsupport::UiSpriteFixtures::kGlyphsPerFont] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "/", "%", ":", "+", "", "S", "", ""};

// The credit roll's letters, name lines' then headings': "A" to "Z", "&", ".", "!" and "?".
constexpr int kCreditGlyphs = 30;
constexpr const char* kCreditMarks = "&.!?";

// The daily-mission board's icons by what the mission counts: enemies beaten (one icon per enemy),
// units summoned (per unit), skills used (per skill), battles (stage, defence), friends called,
// upgrades, lottery spins, co-op clears, won friend battles and minutes played.
struct IconRange {
    int first, last;
    const char* name;
};
const IconRange kMissionIcons[] = {{57, 68, "Beat"},   {69, 80, "Summon"}, {81, 91, "Skill"}, {92, 93, "Battle"},
                                   {94, 94, "Friend"}, {95, 95, "Refine"}, {96, 96, "Draw"},  {97, 97, "Co-op"},
                                   {98, 98, "1 vs 1"}, {99, 99, "Time"}};

// The battle slots' skill icons, by skill.
constexpr int kSkillIcons[] = {62, 63, 64, 65, 66, 67, 68, 69, 164, 165, 166};

// The sample skill's name, or "" for no skill.
std::string SkillName(int skill)
{
    static const std::vector<testsupport::SkillFileRow> skills = testsupport::MinimumGameData::SkillRows();
    return skill >= 0 && skill < static_cast<int>(skills.size()) ? skills[skill].name : std::string();
}

const SymbolName kNames[] = {
    // The pet purchase popup's buy button.
    {"ui2.vt", 50, "Buy"},
    // The language popup's buttons, each pressed picture one higher.
    {"ui2.vt", 52, "English"},
    {"ui2.vt", 53, "English"},
    {"ui2.vt", 127, "Italiano"},
    {"ui2.vt", 128, "Italiano"},
    {"ui2.vt", 129, "Francais"},
    {"ui2.vt", 130, "Francais"},
    {"ui2.vt", 131, "Deutsch"},
    {"ui2.vt", 132, "Deutsch"},
    {"ui2.vt", 139, "Language"},
    {"ui2.vt", 140, "Choose language"},
    // The popups: the message frames' buttons (pressed one after), the close box and the network
    // wait indicator; the title's notice, the service menu's buttons and the account forms. The frame
    // the service menu shares with the slot purchase card (142) carries no label.
    {"ui2.vt", 2, "OK"},
    {"ui2.vt", 3, "OK"},
    {"ui2.vt", 4, "Confirm"},
    {"ui2.vt", 5, "Confirm"},
    {"ui2.vt", 6, "Buy"},
    {"ui2.vt", 7, "Buy"},
    {"ui2.vt", 10, "X"},
    {"ui2.vt", 55, "Network"},
    {"ui2.vt", 69, "Loading"},
    {"ui2.vt", 109, "Notice"},
    {"ui2.vt", 110, "X"},
    {"ui2.vt", 141, "Notice"},
    {"ui2.vt", 143, "Service"},
    {"ui2.vt", 145, "Log in"},
    {"ui2.vt", 146, "Sign up"},
    {"ui2.vt", 147, "Recommended"},
    {"ui2.vt", 148, "Cancel"},
    {"ui2.vt", 149, "Cancel"},
    {"ui2.vt", 150, "Sign up"},
    {"ui2.vt", 151, "Sign up"},
    {"ui2.vt", 152, "Not now"},
    {"ui2.vt", 153, "Not now"},
    {"ui2.vt", 154, "Log in"},
    {"ui2.vt", 155, "Log in"},
    {"ui2.vt", 157, "Top rank"},
    // The deck warnings' buttons to the army and the skill page (pressed one after).
    {"ui2.vt", 168, "Army"},
    {"ui2.vt", 169, "Army"},
    {"ui2.vt", 170, "Skills"},
    {"ui2.vt", 171, "Skills"},
    // The leaf icon of a price line; the slot-purchase card's icons of the bag and the deck, the labels the count of
    // slots added follows and its blue icon.
    {"ui2.vt", 156, "Leaf"},
    {"ui2.vt", 161, "Bag"},
    {"ui2.vt", 162, "Deck"},
    {"ui2.vt", 163, "Slots"},
    {"ui2.vt", 164, "Slot"},
    {"ui2.vt", 166, "Blue"},
    // The title screen.
    {"title.vt", 4, "Glimmerfolk"},
    {"title.vt", 16, "Account login"},
    {"title.vt", 17, "Play as guest"},
    // The achievements screen and the achievement banner.
    {"achievement.vt", 0, "Achievements"},
    // An achievement row's parts: its icon once reached, the reward to reach in blue or leaf, the
    // reached mark, the reward to claim (blinking) and the claim and share buttons.
    {"achievement.vt", 5, "Done"},
    {"achievement.vt", 10, "Done"},
    {"achievement.vt", 11, "Claim"},
    {"achievement.vt", 12, "Claim"},
    {"achievement.vt", 13, "Blue"},
    {"achievement.vt", 14, "Leaf"},
    {"achievement.vt", 15, "Claim"},
    {"achievement.vt", 16, "Claim"},
    {"achievement.vt", 17, "Share"},
    {"achievement.vt", 18, "Share"},
    {"achievement.vt", 7, "Achievement banner"},
    // The lobby home screen's entries.
    {"lobby_button1.vt", 0, "Adventure"},
    {"lobby_button1.vt", 1, "Equipment"},
    {"lobby_button1.vt", 2, "Shop"},
    {"lobby_button1.vt", 3, "Defence"},
    {"lobby_button1.vt", 4, "1 vs 1"},
    {"lobby_button1.vt", 5, "Missions"},
    {"lobby_button1.vt", 6, "Options"},
    {"lobby_button1.vt", 7, "Friends"},
    {"lobby_button1.vt", 8, "Achieve"},
    {"lobby_button1.vt", 9, "Invite"},
    {"lobby_button1.vt", 10, "Posts"},
    {"lobby_button1.vt", 11, "!"},
    {"lobby_button1.vt", 12, "!"},
    {"lobby_button1.vt", 13, "!"},
    {"lobby_button1.vt", 14, "!"},
    {"lobby_button1.vt", 15, "!"},
    {"lobby_button1.vt", 16, "!"},
    {"lobby_button1.vt", 18, "Notices"},
    {"lobby_button1.vt", 19, "Pets"},
    {"lobby_button1.vt", 20, "Games"},
    // The game-service panel, headed by the entry that opens it, and its two buttons, each pressed
    // picture one higher.
    {"lobby_button1.vt", 21, "Games"},
    {"lobby_button1.vt", 22, "Rankings"},
    {"lobby_button1.vt", 23, "Rankings"},
    {"lobby_button1.vt", 24, "Invite"},
    {"lobby_button1.vt", 25, "Invite"},
    // The lobby's menu buttons; the stage information's first button opens the deck.
    {"lobby_button.vt", 0, "Deck"},
    {"lobby_button.vt", 1, "Stages"},
    {"lobby_button.vt", 2, "Start"},
    {"lobby_button.vt", 3, "Equipment"},
    {"lobby_button.vt", 4, "Shop"},
    {"lobby_button.vt", 5, "Achievements"},
    {"lobby_button.vt", 6, "Options"},
    {"lobby_button.vt", 13, "Stages"},
    // The camp behind the lobby's home entries (its fire, a decoration, carries no name).
    {"lobby.vt", 0, "Camp"},
    // The currency bar: each counter's currency icon (also beside costs and flying to the counter), the hero's
    // level.
    {"blueleaf.vt", 0, "Blue"},
    {"blueleaf.vt", 1, "Leaf"},
    {"blueleaf.vt", 2, "Soul"},
    // The shop screen's button back from a category's page to the categories, named for where it leads: the
    // screen's own back button stands beside it.
    {"blueleaf.vt", 3, "Categories"},
    {"blueleaf.vt", 4, "Level"},
    {"blueleaf.vt", 10, "Level"},
    // The stage map: the worlds, the mode tab, the back button, the stage markers.
    {"worldmap_0.vt", 0, "First world"},
    {"worldmap_1.vt", 0, "Second world"},
    {"blueleaf.vt", 12, "Hard mode"},
    {"blueleaf.vt", 13, "Normal mode"},
    {"blueleaf.vt", 15, "Chaos mode"},
    {"blueleaf.vt", 16, "Normal mode"},
    {"blueleaf.vt", 17, "Hard mode"},
    {"ui1.vt", 7, "Back"},
    // The deck: its pages and slot strip, the slots, locks and price tags, the level-up
    // button's looks, the pet choice and the skill plate.
    {"ui1.vt", 28, "Lv"},
    {"ui1.vt", 122, "Skill"},
    {"ui1.vt", 123, "Chosen"},
    {"ui1.vt", 127, "Lock"},
    {"ui1.vt", 162, "Buy"},
    {"ui1.vt", 202, "Deck"},
    {"ui1.vt", 206, "Deck slots"},
    {"ui1.vt", 225, "Pet"},
    {"ui1.vt", 226, "Pets"},
    {"ui1.vt", 227, "Choose pet"},
    {"ui1.vt", 233, "Slot"},
    {"ui1.vt", 236, "Empty"},
    {"ui1.vt", 252, "Awaken"},
    {"ui1.vt", 253, "Level up"},
    {"ui1.vt", 254, "Level up"},
    {"ui1.vt", 255, "Level up"},
    {"ui1.vt", 256, "Max level"},
    {"ui1.vt", 257, "Awakened"},
    {"ui1.vt", 258, "No slot"},
    {"worldmapicon.vt", 0, "Locked"},
    {"worldmapicon.vt", 1, "Done"},
    // A boss stage not open yet (its open look, 8 and 9, reads Boss).
    {"worldmapicon.vt", 2, "Locked"},
    {"worldmapicon.vt", 3, "Locked"},
    {"worldmapicon.vt", 4, "Open"},
    {"worldmapicon.vt", 5, "Done"},
    {"worldmapicon.vt", 7, "Spcl"},
    {"worldmapicon.vt", 8, "Boss"},
    {"worldmapicon.vt", 9, "Boss"},
    {"worldmapicon.vt", 26, "!"},
    // The chain across a locked world's veil: what opens the world.
    {"worldmapicon.vt", 29, "Clear the world before"},
    // The stage information panel.
    {"stageselect.vt", 0, "Stage info"},
    {"stageselect.vt", 1, "Rewards"},
    {"stageselect.vt", 4, "Enemies"},
    {"stageselect.vt", 5, "Enemies"},
    {"stageselect.vt", 6, "Enemies"},
    {"stageselect.vt", 7, "Enemies"},
    {"stageselect.vt", 43, "Unit"},
    {"stageselect.vt", 44, "Unit"},
    {"stageselect.vt", 46, "Army"},
    {"stageselect.vt", 47, "Pet"},
    {"stageselect.vt", 48, "Rank"},
    {"stageselect.vt", 49, "Photo"},
    {"stageselect.vt", 50, "Pet"},
    {"stageselect.vt", 51, "None"},
    {"stageselect.vt", 52, "None"},
    {"stageselect.vt", 55, "Ranking"},
    {"stageselect.vt", 56, "Ranking"},
    // The equipment screen and the equipment shop: the hero's, the army's and the bag's panels
    // and the item kind tabs (each selected look one higher). The card frame under every item,
    // shop entry and empty bag slot keeps no label, so an empty slot reads empty.
    {"itemshop.vt", 0, "Hero"},
    {"itemshop.vt", 1, "Army"},
    {"itemshop.vt", 2, "Bag"},
    {"itemshop.vt", 7, "All"},
    {"itemshop.vt", 8, "All"},
    {"itemshop.vt", 9, "Helm"},
    {"itemshop.vt", 10, "Helm"},
    {"itemshop.vt", 11, "Body"},
    {"itemshop.vt", 12, "Body"},
    {"itemshop.vt", 13, "Weap"},
    {"itemshop.vt", 14, "Weap"},
    {"itemshop.vt", 15, "Boot"},
    {"itemshop.vt", 16, "Boot"},
    {"itemshop.vt", 17, "Ring"},
    {"itemshop.vt", 18, "Ring"},
    {"itemshop.vt", 20, "Chosen"},
    {"itemshop.vt", 22, "+"},
    // The level label of the unit the equipment pages show, left of its level, and the item cards' level badge,
    // left of the level an item asks of the player.
    {"itemshop.vt", 62, "Lv"},
    {"itemshop.vt", 100, "Lv"},
    // The strip of whose items the page shows, each selected look one higher; the army's
    // units follow (SymbolNames::Of numbers them).
    {"itemshop.vt", 26, "Bag"},
    {"itemshop.vt", 27, "Bag"},
    {"itemshop.vt", 28, "Hero"},
    {"itemshop.vt", 29, "Hero"},
    {"itemshop.vt", 30, "Heroine"},
    {"itemshop.vt", 31, "Heroine"},
    // The shop's grid, its title and its categories: items, offers, the lottery and the three
    // currencies.
    {"shop_icon.vt", 0, "Shop"},
    {"shop_icon.vt", 1, "Items"},
    {"shop_icon.vt", 2, "Offers"},
    {"shop_icon.vt", 3, "Lottery"},
    {"shop_icon.vt", 4, "Blue"},
    {"shop_icon.vt", 5, "Leaves"},
    {"shop_icon.vt", 6, "Souls"},
    {"shop_icon.vt", 11, "Shop"},
    // The social hub: its panel, rows, back button and the defence page's buttons.
    {"ui_kakao2.vt", 12, "Friend"},
    {"ui_kakao2.vt", 101, "Reward"},
    {"ui_kakao2.vt", 103, "Enter"},
    {"ui_kakao2.vt", 108, "Level"},
    {"ui_kakao2.vt", 122, "Buy step"},
    {"ui_kakao2.vt", 127, "Back"},
    // The hub's tabs by page, the inactive look one higher: support friends, rankings,
    // invitations, posts, one against one and defence; the close mark and the posts' badge.
    {"ui_kakao2.vt", 2, "Support"},
    {"ui_kakao2.vt", 3, "Support"},
    {"ui_kakao2.vt", 97, "Ranking"},
    {"ui_kakao2.vt", 98, "Ranking"},
    {"ui_kakao2.vt", 4, "Invite"},
    {"ui_kakao2.vt", 5, "Invite"},
    {"ui_kakao2.vt", 6, "Posts"},
    {"ui_kakao2.vt", 7, "Posts"},
    {"ui_kakao2.vt", 51, "1 vs 1"},
    {"ui_kakao2.vt", 52, "1 vs 1"},
    {"ui_kakao2.vt", 95, "Defence"},
    {"ui_kakao2.vt", 96, "Defence"},
    // The rows' parts: the chosen support friend's row, the player's own ranking row, the empty pet
    // portrait and the buttons
    // (each unusable look one higher, a spent present or invitation saying so; the support
    // button cooling down, free or chosen); the box of a countdown's days.
    {"ui_kakao2.vt", 13, "Chosen friend"},
    {"ui_kakao2.vt", 15, "Your row"},
    {"ui_kakao2.vt", 16, "Send"},
    {"ui_kakao2.vt", 17, "Sent"},
    {"ui_kakao2.vt", 18, "Invite"},
    {"ui_kakao2.vt", 19, "Invited"},
    {"ui_kakao2.vt", 20, "Take"},
    {"ui_kakao2.vt", 21, "Take"},
    {"ui_kakao2.vt", 22, "Take all"},
    {"ui_kakao2.vt", 23, "Take all"},
    {"ui_kakao2.vt", 24, "Wait"},
    {"ui_kakao2.vt", 25, "Choose"},
    {"ui_kakao2.vt", 26, "Chosen"},
    {"ui_kakao2.vt", 76, "Take"},
    {"ui_kakao2.vt", 77, "Take"},
    {"ui_kakao2.vt", 78, "Take"},
    {"ui_kakao2.vt", 79, "Take"},
    {"ui_kakao2.vt", 50, "No pet"},
    {"ui_kakao2.vt", 73, "Gifts on"},
    {"ui_kakao2.vt", 74, "Gifts off"},
    {"ui_kakao2.vt", 80, "Days"},
    {"ui_kakao2.vt", 104, "X"},
    {"ui_kakao2.vt", 141, "!"},
    // The VS page: the section headers (finished battles, the friend's turn, the player's turn, friends to
    // challenge), the labels beside the wins and losses, a finished battle's result and its open button and the row
    // buttons (each pressed look one higher): remind, give up, challenge or play.
    {"ui_kakao2.vt", 53, "Finished"},
    {"ui_kakao2.vt", 54, "Their turn"},
    {"ui_kakao2.vt", 55, "Your turn"},
    {"ui_kakao2.vt", 56, "Challenge"},
    {"ui_kakao2.vt", 57, "Won"},
    {"ui_kakao2.vt", 58, "Lost"},
    {"ui_kakao2.vt", 61, "View"},
    {"ui_kakao2.vt", 60, "Win"},
    {"ui_kakao2.vt", 70, "Lose"},
    {"ui_kakao2.vt", 63, "Remind"},
    {"ui_kakao2.vt", 64, "Remind"},
    {"ui_kakao2.vt", 65, "Give up"},
    {"ui_kakao2.vt", 66, "Give up"},
    {"ui_kakao2.vt", 67, "Challenge"},
    {"ui_kakao2.vt", 68, "Challenge"},
    // The co-op panel's attack page: its frame, the list headers, the owner's name plate, the arrow that opens the
    // list of who joined and the attack's join and reward faces (each pressed look one higher).
    {"ui_sng.vt", 0, "Co-op"},
    {"ui_sng.vt", 5, "Your attacks"},
    {"ui_sng.vt", 6, "Friends attacks"},
    {"ui_sng.vt", 7, "Owner"},
    {"ui_sng.vt", 15, ">"},
    {"ui_sng.vt", 16, "Join"},
    {"ui_sng.vt", 17, "Join"},
    {"ui_sng.vt", 18, "Reward"},
    {"ui_sng.vt", 19, "Reward"},
    // The pet collection page and the action button's faces: in the collection it opens the combination page
    // (of a pet to combine or, otherwise, its details); there it combines, or, over the face, the mark for a pet
    // not to combine here takes the player back.
    {"ui_characterlist.vt", 0, "Pets"},
    {"ui_characterlist.vt", 5, "Combine"},
    {"ui_characterlist.vt", 6, "Combine"},
    {"ui_characterlist.vt", 7, "Details"},
    {"ui_characterlist.vt", 8, "Details"},
    {"ui_charactermix.vt", 10, "Pet"},
    {"ui_charactermix.vt", 13, "Combine"},
    {"ui_charactermix.vt", 14, "Combine"},
    {"ui_charactermix.vt", 16, "Back"},
    // The attendance board: its days and OK button.
    {"event_day.vt", 0, "Attendance"},
    {"event_day.vt", 1, "Day 1"},
    {"event_day.vt", 2, "Day 2"},
    {"event_day.vt", 3, "Day 3"},
    {"event_day.vt", 4, "Day 4"},
    {"event_day.vt", 5, "Day 5"},
    {"event_day.vt", 6, "Day 6"},
    {"event_day.vt", 7, "Day 7"},
    {"event_day.vt", 8, "Day 8"},
    {"event_day.vt", 9, "Day 9"},
    {"event_day.vt", 10, "Day 10"},
    {"event_day.vt", 11, "Day 11"},
    {"event_day.vt", 12, "Day 12"},
    {"event_day.vt", 13, "Day 13"},
    {"event_day.vt", 14, "Day 14"},
    {"event_day.vt", 16, "OK"},
    {"event_day.vt", 17, "OK"},
    // The daily-mission board: its close button, its frame and the cells' faces (in progress,
    // completed, hidden).
    {"event2.vt", 2, "X"},
    {"event2.vt", 41, "Daily missions"},
    {"event2.vt", 42, "Mission"},
    {"event2.vt", 43, "Done"},
    {"event2.vt", 44, "Mission"},
    // The currency icons beside the missions' rewards and the offers' amounts.
    {"event2.vt", 3, "Blue"},
    {"event2.vt", 9, "Leaf"},
    {"event2.vt", 21, "Soul"},
    // The two bases' shells.
    {"base1.vt", 40, "Your base"},
    {"base1.vt", 47, "Enemy base"},
    // The battle's pause button (its look while the pause menu shows one higher) and the lock
    // over a closed slot.
    {"ingameui.vt", 20, "Pause"},
    {"ingameui.vt", 21, "Pause"},
    {"ingameui.vt", 19, "Lock"},
    // The blue counter's currency icon, the plate beside the player's level and the mark between
    // the hit points (and mana) and their maximum.
    {"ingameui.vt", 22, "Blue"},
    {"ingameui.vt", 23, "Lv"},
    {"ingameui.vt", 44, "/"},
    // The frames over the hero's HP bar and the mana bar, and the target clock's base and overlay.
    {"ingameui.vt", 0, "HP"},
    {"ingameui.vt", 3, "MP"},
    {"ingameui.vt", 158, "Target"},
    {"ingameui.vt", 159, "Target"},
    // The mark over a slot with no friend to call.
    {"ingameui.vt", 136, "Empty"},
    // The defence bar: the base health's plate and the base's faces (healthy, hurt, critical), the defence time's
    // plate and the intro's label before the defence's stage number.
    {"ingameui.vt", 200, "Base HP"},
    {"ingameui.vt", 202, "High"},
    {"ingameui.vt", 203, "Mid"},
    {"ingameui.vt", 204, "Low"},
    {"ingameui.vt", 206, "Time"},
    {"ingameui.vt", 219, "Defence"},
    // The battle's pause menu and speed switch.
    {"pause.vt", 1, "Quit"},
    {"pause.vt", 2, "Quit"},
    {"pause.vt", 3, "Retry"},
    {"pause.vt", 4, "Retry"},
    {"pause.vt", 5, "Music on"},
    {"pause.vt", 6, "Music off"},
    {"pause.vt", 7, "FX on"},
    {"pause.vt", 8, "FX off"},
    {"pause.vt", 9, "X"},
    {"pause.vt", 10, "X"},
    {"pause.vt", 14, "Speed"},
    // The pause menu's stage label: the world and the stage, their numbers beside them.
    {"pause.vt", 17, "World"},
    {"pause.vt", 18, "Stage"},
    // The game speed icons by speed.
    {"pause.vt", 11, "X1"},
    {"pause.vt", 12, "X1.5"},
    {"pause.vt", 13, "X2"},
    // The result screen and its next button.
    {"result_board.vt", 0, "Result"},
    // The defence's result panel, cleared and not.
    {"result_board.vt", 20, "Defence result"},
    {"result_board.vt", 21, "Defence result"},
    {"result_board.vt", 2, "Next"},
    {"result_board.vt", 4, "Rewards"},
    {"result_board.vt", 5, "Star"},
    {"result_board.vt", 6, "Star"},
    {"result_board.vt", 7, "Star"},
    {"result_board.vt", 28, "Reward"},
    {"result_board.vt", 63, "EXP"},
    // The special offers' level mark, left of the level of a pet the player owns.
    {"result_board.vt", 60, "Lv"},
    {"result_board.vt", 73, "Take all"},
    {"result_board.vt", 74, "Take all"},
    // The options screen and the currency shop share one sheet: the shop's bonus badge and price plate.
    {"ui_leafshop.vt", 3, "Bonus"},
    // The lottery's lever knob, where a pull begins, and its points badge, whose count of spins stands at its right.
    {"lottery.vt", 41, "Pull"},
    {"lottery.vt", 3, "Spins"},
    // The special offers' blue price mark (the currency shop's first blue product icon too). The frames beside it
    // are also other screens' pictures (the pet card's portrait frame, the credits' target, the lottery's blue
    // burst) and keep no name.
    {"ui_leafshop.vt", 4, "Blue"},
    // The leaf icon of the lottery's leaf card (its icon variant 2).
    {"ui_leafshop.vt", 12, "Leaf"},
    // The special offers' mark on the equipped pet's card.
    {"ui_leafshop.vt", testsupport::ShopSpriteFixtures::kEquippedMark, "Equipped"},
    {"ui_leafshop.vt", 41, "Music"},
    {"ui_leafshop.vt", 42, "Sound"},
    {"ui_leafshop.vt", 43, "Vibration"},
    {"ui_leafshop.vt", 44, "Effects"},
    {"ui_leafshop.vt", 49, "Account"},
    {"ui_leafshop.vt", 58, "On"},
    {"ui_leafshop.vt", 59, "Off"},
    {"ui_leafshop.vt", 60, "Low"},
    {"ui_leafshop.vt", 61, "Mid"},
    {"ui_leafshop.vt", 62, "Max"},
    {"ui_leafshop.vt", 81, "Log out"},
    {"ui_leafshop.vt", 82, "Log out"},
    {"ui_leafshop.vt", 85, "Credits"},
    {"ui_leafshop.vt", 86, "Credits"},
    {"ui_leafshop.vt", 89, "Language"},
    // The special offers' heading over their panel.
    {"ui_leafshop.vt", 98, "Special offers"},
    {"ui_leafshop.vt", 90, "Language"},
    {"ui_leafshop.vt", 99, "Log in"},
    {"ui_leafshop.vt", 100, "Log in"},
    {"ui_leafshop.vt", 109, "Price"},
    // The dollar mark in front of a store price.
    {"ui_leafshop.vt", 30, "USD"},
    {"ui_leafshop.vt", 110, "Help"},
    {"ui_leafshop.vt", 111, "Help"},
    {"ui_leafshop.vt", 112, "Help pages"},
    {"ui_leafshop.vt", 114, "FAQ"},
    {"ui_leafshop.vt", 115, "Customer support"},
    {"ui_leafshop.vt", 116, "Game guide"},
    {"ui_leafshop.vt", 117, "Terms of service"},
    {"ui_leafshop.vt", 118, "Privacy policy"},
    {"ui_leafshop.vt", 119, "X"},
    {"ui_leafshop.vt", 113, "Switch"},
    // The battle tutorials' panels, hands, markers and warnings: what each step asks of the
    // player. The arrow box, drawn mirrored at the right edge where holding walks the hero right, says so (its label is
    // written mirrored); the mark on the ground where the hero walks to carries no word (SheetLabeller draws an arrow).
    {"in_tutorial.vt", 0, "Get ready"},
    {"in_tutorial.vt", 1, "Hold right"},
    {"in_tutorial.vt", 2, "Hold here"},
    {"in_tutorial.vt", 3, "Hold left"},
    {"in_tutorial.vt", 4, "Summon units below - beat enemies"},
    {"in_tutorial.vt", 5, "Walk right"},
    {"in_tutorial.vt", 6, "Walk here >>"},
    {"in_tutorial.vt", 8, "Summon units - break their base"},
    {"in_tutorial.vt", 9, "Enemy behind - walk back"},
    {"in_tutorial.vt", 10, "Base hit"},
    {"in_tutorial.vt", 12, "Tap to summon"},
    {"in_tutorial.vt", 13, "Use a skill"},
    {"in_tutorial.vt", 14, "Skills"},
    {"in_tutorial.vt", 15, "Tap here"},
    {"in_tutorial.vt", 16, "Tap here"},
    {"in_tutorial.vt", 17, "Well done"},
    {"in_tutorial.vt", 18, "Call a friend"},
    {"in_tutorial.vt", 19, "Guard base"},
};

// The item popups' sheet is named by frame: the level label before an item's level, the stat icons
// by the stat of their line (attack, attack speed, critical chance and bonus, range, defence, hit
// points, item and blue drops), the pet purchase card's row labels, each face of a button by what the
// popups do with it
// (the pressed face beside it): confirm, buy, sell, equip and take off, upgrade, roll new options,
// close; the titles of the upgrade popups and the automatic equipment result's header and hero
// portraits; the result wheels' titles by what they decide, and their turning discs, so a turn shows. Faces whose price
// or value the popups draw over their lower half keep their name in the upper half, the new options face, whose price
// stands over its upper half (the option popup draws it 23 above the button's foot, the face 10 lower), in its lower
// half; the item card's buy faces, whose price and currency stand in their middle, at their right end.
constexpr const char* kItemPopupSet = "ko_item_popup.vt";
struct FrameName {
    int frame;
    const char* name;
    SymbolNames::Place place;
};
const FrameName kItemPopupFaces[] = {
    {1, "X", SymbolNames::kCentre},
    {2, "Lv", SymbolNames::kCentre},
    {7, "Atk", SymbolNames::kCentre},
    {8, "Spd", SymbolNames::kCentre},
    {9, "Crit", SymbolNames::kCentre},
    {10, "Crt+", SymbolNames::kCentre},
    {11, "Rng", SymbolNames::kCentre},
    {12, "Def", SymbolNames::kCentre},
    {13, "HP", SymbolNames::kCentre},
    {18, "Drop", SymbolNames::kCentre},
    {19, "Blue", SymbolNames::kCentre},
    {42, "Upgrade", SymbolNames::kCentre},
    {43, "Upgraded", SymbolNames::kCentre},
    {44, "Upgrade failed", SymbolNames::kCentre},
    {57, "Hero", SymbolNames::kCentre},
    {58, "Hero", SymbolNames::kCentre},
    {78, "Upgrade", SymbolNames::kTopHalf},
    {79, "Upgrade", SymbolNames::kTopHalf},
    {80, "Sell", SymbolNames::kTopHalf},
    {81, "Sell", SymbolNames::kTopHalf},
    {82, "Equip", SymbolNames::kCentre},
    {83, "Equip", SymbolNames::kCentre},
    {84, "Take off", SymbolNames::kCentre},
    {85, "Take off", SymbolNames::kCentre},
    {92, "Buy", SymbolNames::kTopHalf},
    {93, "Buy", SymbolNames::kTopHalf},
    {96, "OK", SymbolNames::kCentre},
    {159, "HP", SymbolNames::kCentre},
    {160, "Atk", SymbolNames::kCentre},
    {97, "OK", SymbolNames::kCentre},
    {98, "Confirm", SymbolNames::kCentre},
    {99, "Confirm", SymbolNames::kCentre},
    {100, "OK", SymbolNames::kCentre},
    {101, "OK", SymbolNames::kCentre},
    {161, "New options", SymbolNames::kBottomHalf},
    {162, "New options", SymbolNames::kBottomHalf},
    {163, "Upgrade", SymbolNames::kTopHalf},
    {164, "Upgrade", SymbolNames::kTopHalf},
    {165, "Auto equip", SymbolNames::kCentre},
    {188, "Awaken", SymbolNames::kCentre},
    {200, "Combine", SymbolNames::kCentre},
    {240, "Buy", SymbolNames::kRightEnd},
    {241, "Buy", SymbolNames::kRightEnd},
    {242, "Buy", SymbolNames::kRightEnd},
    {243, "Buy", SymbolNames::kRightEnd},
    {244, "Item options", SymbolNames::kCentre},
    {245, "Item options", SymbolNames::kCentre},
    {247, "Luck", SymbolNames::kTopHalf},
    {249, "Luck", SymbolNames::kTopHalf},
};

// The item popups' face drawn by the symbol; null for none.
const FrameName* ItemPopupFace(int symbol)
{
    static const std::map<int, const FrameName*> bySymbol = [] {
        std::map<int, const FrameName*> faces;
        for (const FrameName& face : kItemPopupFaces)
            faces[testsupport::LobbySpriteFixtures::ItemPopupSymbol(face.frame)] = &face;
        return faces;
    }();
    const auto face = bySymbol.find(symbol);
    return face == bySymbol.end() ? nullptr : face->second;
}

struct SymbolPlace {
    const char* setFile;
    int index;
    SymbolNames::Place place;
};
const SymbolPlace kPlaces[] = {
    // The home screen's game service entry, whose left part lies under the notice entry, and its posts entry, whose
    // count badge stands on its top left corner.
    {"lobby_button1.vt", 20, SymbolNames::kRightEnd},
    {"lobby_button1.vt", 10, SymbolNames::kBottomHalf},
    // The lottery's points badge, whose count of spins stands over its right part.
    {"lottery.vt", 3, SymbolNames::kLeftEnd},
    // The pet purchase popup's buy button, whose right half shows the price.
    {"ui2.vt", 50, SymbolNames::kLeftEnd},
    // The hero's level plates, whose right half shows the level.
    {"blueleaf.vt", 4, SymbolNames::kLeftHalf},
    {"blueleaf.vt", 10, SymbolNames::kLeftHalf},
    // The daily-mission board, the title's notice panel and the result screen's panel and reward row, whose
    // texts and entries are drawn over their middle.
    {"event2.vt", 41, SymbolNames::kTopLeft},
    {"ui2.vt", 141, SymbolNames::kTopLeft},
    // The language popup's panel, whose header and buttons sit over its middle.
    {"ui2.vt", 139, SymbolNames::kTopLeft},
    {"result_board.vt", 0, SymbolNames::kTopLeft},
    {"result_board.vt", 4, SymbolNames::kTopLeft},
    {"result_board.vt", 20, SymbolNames::kTopLeft},
    {"result_board.vt", 21, SymbolNames::kTopLeft},
    // The social hub's friend row (the VS page's among them), the chosen support friend's row and the player's own
    // ranking row, whose names, values and buttons are drawn over them.
    {"ui_kakao2.vt", 12, SymbolNames::kTopLeft},
    {"ui_kakao2.vt", 13, SymbolNames::kTopLeft},
    {"ui_kakao2.vt", 15, SymbolNames::kTopLeft},
    // The stage map's stars by mode, full and half, the plate under a stage's number and the arrows to the worlds
    // either side (the right one mirrored): marks whose numbers would read as stage numbers.
    {"worldmapicon.vt", 10, SymbolNames::kUnlabelled},
    {"worldmapicon.vt", 12, SymbolNames::kUnlabelled},
    {"worldmapicon.vt", 13, SymbolNames::kUnlabelled},
    {"worldmapicon.vt", 31, SymbolNames::kUnlabelled},
    {"worldmapicon.vt", 46, SymbolNames::kUnlabelled},
    {"worldmapicon.vt", 48, SymbolNames::kUnlabelled},
    {"worldmapicon.vt", 50, SymbolNames::kUnlabelled},
    {"worldmapicon.vt", 52, SymbolNames::kUnlabelled},
    // The minimap's marks of the player's and the enemy's units, which run over the target clock.
    {"ingameui.vt", 13, SymbolNames::kUnlabelled},
    {"ingameui.vt", 14, SymbolNames::kUnlabelled},
    // The toasts' backdrop, under their text, and the start screen's progress fill.
    {"ui2.vt", 57, SymbolNames::kUnlabelled},
    {"ui2.vt", 70, SymbolNames::kUnlabelled},
    // The deck's army and pet pages, under their cards, and its slot strip, below its slots.
    {"ui1.vt", 202, SymbolNames::kTopLeft},
    {"ui1.vt", 206, SymbolNames::kBottomLeft},
    {"ui1.vt", 226, SymbolNames::kTopLeft},
    // The achievement banner, whose title, description and reward are drawn over its middle.
    {"achievement.vt", 7, SymbolNames::kTopLeft},
    // The achievement rows' rewards, whose amounts are drawn over their middle.
    {"achievement.vt", 11, SymbolNames::kLeftEnd},
    {"achievement.vt", 12, SymbolNames::kLeftEnd},
    {"achievement.vt", 13, SymbolNames::kLeftEnd},
    {"achievement.vt", 14, SymbolNames::kLeftEnd},
    // The co-op panel's frame, under its lists.
    {"ui_sng.vt", 0, SymbolNames::kTopLeft},
    // The equipment page's hero and bag panels, the shop's grid, the options' account box, the game-service panel
    // and the achievements screen, under their texts, rows and buttons.
    {"itemshop.vt", 0, SymbolNames::kTopLeft},
    {"itemshop.vt", 2, SymbolNames::kTopLeft},
    {"shop_icon.vt", 0, SymbolNames::kTopLeft},
    {"ui_leafshop.vt", 49, SymbolNames::kTopLeft},
    {"lobby_button1.vt", 21, SymbolNames::kTopLeft},
    {"achievement.vt", 0, SymbolNames::kTopLeft},
    // The daily-mission board's cells, whose icon and progress (or reward) stand over their middle.
    {"event2.vt", 42, SymbolNames::kTopHalf},
    {"event2.vt", 43, SymbolNames::kTopHalf},
    {"event2.vt", 44, SymbolNames::kTopHalf},
    // The stage information's enemies, standing in the upper half of their box.
    {"stageselect.vt", 4, SymbolNames::kBottomHalf},
    {"stageselect.vt", 5, SymbolNames::kBottomHalf},
    {"stageselect.vt", 6, SymbolNames::kBottomHalf},
    {"stageselect.vt", 7, SymbolNames::kBottomHalf},
    // The currency shop's bonus badge, whose amount stands over its left half, and its price plate, whose amount
    // stands from its middle; the pause menu's retry button, whose cost stands over its middle.
    {"ui_leafshop.vt", 3, SymbolNames::kRightEnd},
    {"ui_leafshop.vt", 109, SymbolNames::kLeftEnd},
    {"pause.vt", 3, SymbolNames::kTopHalf},
    {"pause.vt", 4, SymbolNames::kTopHalf},
    // The pause menu's stage label, whose numbers stand right of it.
    {"pause.vt", 17, SymbolNames::kRightEnd},
    {"pause.vt", 18, SymbolNames::kRightEnd},
    // The bases' shells, whose parts stand over their upper half.
    {"base1.vt", 40, SymbolNames::kBottomHalf},
    {"base1.vt", 47, SymbolNames::kBottomHalf},
    // The help panel, under its page buttons.
    {"ui_leafshop.vt", 112, SymbolNames::kTopLeft},
    // The web page popup's frame bars around the page.
    {"ui2.vt", 158, SymbolNames::kUnlabelled},
    {"ui2.vt", 159, SymbolNames::kUnlabelled},
    {"ui2.vt", 160, SymbolNames::kUnlabelled},
    // The battle's speed button by speed, its caption above the speed.
    {"pause.vt", 11, SymbolNames::kBottomHalf},
    {"pause.vt", 12, SymbolNames::kBottomHalf},
    {"pause.vt", 13, SymbolNames::kBottomHalf},
};

// The pictures the screens draw others over, or that only decorate, by what each is. They carry no
// label: a person reads nothing on them.
const SymbolName kPictures[] = {
    // The message frames (the hero's level-up panel among them), the wait indicator's spinner and a
    // text field's backdrop.
    {"ui2.vt", 0, "Message"},
    {"ui2.vt", 1, "Message"},
    {"ui2.vt", 49, "Spinner"},
    {"ui2.vt", 144, "Text field"},
    // The title screen's backdrop, emblem and corners.
    {"title.vt", 0, "Title"},
    {"title.vt", 8, "Emblem"},
    {"title.vt", 10, "Corner"},
    {"title.vt", 11, "Corner"},
    // The achievements screen's strip, the scroll bar's track and knob, the rows and the icon of an
    // achievement not yet reached.
    {"achievement.vt", 1, "Strip"},
    {"achievement.vt", 2, "Track"},
    {"achievement.vt", 3, "Knob"},
    {"achievement.vt", 4, "Achievement row"},
    {"achievement.vt", 6, "Goal"},
    // The card under a portrait on the world map and the deck.
    {"ui1.vt", 2, "Card"},
    // The social hub's panel, its ranking rows and the avatars waiting for their pictures.
    {"ui_kakao2.vt", 0, "Social panel"},
    {"ui_kakao2.vt", 1, "Social panel"},
    {"ui_kakao2.vt", 14, "Ranking row"},
    {"ui_kakao2.vt", 38, "Avatar"},
    {"ui_kakao2.vt", 39, "Avatar"},
    {"ui_kakao2.vt", 40, "Avatar"},
    // The pet collection's cell under the chosen pet's figure.
    {"ui_characterlist.vt", 10, "Pet cell"},
    // The daily-mission board's line rewards (locked, taken, not yet shown) under their amounts.
    {"event2.vt", 45, "Line reward"},
    {"event2.vt", 46, "Line reward"},
    {"event2.vt", 47, "Line reward"},
    // The friends' faces without a picture in battle.
    {"ingameui.vt", 137, "Avatar"},
    {"ingameui.vt", 138, "Avatar"},
    {"ingameui.vt", 139, "Avatar"},
    // The options screen's and the currency shop's panel, top bar and product rows.
    {"ui_leafshop.vt", 0, "Panel"},
    {"ui_leafshop.vt", 1, "Top bar"},
    {"ui_leafshop.vt", 2, "Shop row"},
};

} // namespace

bool SymbolNames::IsPictureName(const std::string& text)
{
    auto lower = [](std::string word) {
        std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
        return word;
    };
    const std::string wanted = lower(text);
    return std::any_of(std::begin(kPictures), std::end(kPictures),
                       [&](const SymbolName& picture) { return lower(picture.name) == wanted; });
}

std::string SymbolNames::Of(const std::string& setFile, int index)
{
    // The equipment strip's army cells, two looks for each unit.
    if (setFile == "itemshop.vt" && index >= kFirstArmyCell && index < kFirstArmyCell + 2 * kArmyUnits)
        return "Unit " + std::to_string((index - kFirstArmyCell) / 2 + 1);
    // The battle interface's digits, so its numbers read as numbers.
    if (setFile == "ingameui.vt" && index >= kFirstHudDigit && index < kFirstHudDigit + kHudDigits)
        return std::to_string((index - kFirstHudDigit) % 10);
    // The number fonts' glyphs, so the currency amounts, counts and prices read as numbers.
    if (setFile == "number.vt" && index >= 0)
        return kNumberGlyphs[index % testsupport::UiSpriteFixtures::kGlyphsPerFont];
    // The co-op attack rows, one per world.
    if (setFile == "ui_sng_list.vt")
        return "Attack";
    if (setFile == "credittext.vt" && index >= 0) {
        const int glyph = index % kCreditGlyphs;
        return std::string(1, glyph < 26 ? static_cast<char>('A' + glyph) : kCreditMarks[glyph - 26]);
    }
    if (setFile == "event2.vt") {
        for (const IconRange& icons : kMissionIcons)
            if (index >= icons.first && index <= icons.last)
                return icons.name;
    }
    if (setFile == kItemPopupSet) {
        // The pet purchase card's close, a symbol of no frame.
        if (index == testsupport::LobbySpriteFixtures::kCardCloseSymbol)
            return "X";
        if (index == testsupport::LobbySpriteFixtures::kBlueIconSymbol)
            return "Blue";
        const FrameName* face = ItemPopupFace(index);
        return face ? face->name : std::string();
    }
    // The deck's skill previews, one per skill, under the skill's name.
    if (setFile == "skill_preview1.vt")
        return SkillName(index);
    // The skill icons in the battle's slots, under the first word of the skill's name.
    if (setFile == "ingameui.vt") {
        const int* icon = std::find(std::begin(kSkillIcons), std::end(kSkillIcons), index);
        if (icon != std::end(kSkillIcons)) {
            const std::string name = SkillName(static_cast<int>(icon - kSkillIcons));
            return name.substr(0, name.find(' '));
        }
    }
    for (const SymbolName& entry : kNames) {
        if (setFile == entry.setFile && index == entry.index)
            return entry.name;
    }
    return std::string();
}

SymbolNames::Place SymbolNames::PlaceOf(const std::string& setFile, int index)
{
    // The co-op attack rows, one per world, under their stage, owner, counts and buttons.
    if (setFile == "ui_sng_list.vt")
        return kTopLeft;
    if (setFile == kItemPopupSet) {
        const FrameName* face = ItemPopupFace(index);
        return face ? face->place : kCentre;
    }
    for (const SymbolPlace& entry : kPlaces) {
        if (setFile == entry.setFile && index == entry.index)
            return entry.place;
    }
    return kCentre;
}
