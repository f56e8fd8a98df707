#include "tools/gen_sample_bundle/SymbolNames.h"

namespace {

struct SymbolName {
    const char* setFile;
    int index;
    const char* name;
};

const SymbolName kNames[] = {
    // The language popup's buttons, each pressed picture one higher.
    {"ui2.vt", 50, "Language"},
    {"ui2.vt", 52, "English"},
    {"ui2.vt", 53, "English"},
    {"ui2.vt", 127, "Italiano"},
    {"ui2.vt", 128, "Italiano"},
    {"ui2.vt", 129, "Francais"},
    {"ui2.vt", 130, "Francais"},
    {"ui2.vt", 131, "Deutsch"},
    {"ui2.vt", 132, "Deutsch"},
    // The achievements screen and the achievement banner.
    {"achievement.vt", 0, "Achievements"},
    {"achievement.vt", 1, "Strip"},
    {"achievement.vt", 2, "Scroll"},
    {"achievement.vt", 3, "Knob"},
    {"achievement.vt", 4, "Achievement row"},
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
    {"lobby_button1.vt", 9, "Social"},
    {"lobby_button1.vt", 10, "Social"},
    {"lobby_button1.vt", 18, "Notices"},
    {"lobby_button1.vt", 19, "Pets"},
    {"lobby_button1.vt", 20, "Center"},
    // The game-service panel and its two buttons, each pressed picture one higher.
    {"lobby_button1.vt", 21, "Game service"},
    {"lobby_button1.vt", 22, "Rankings"},
    {"lobby_button1.vt", 23, "Rankings"},
    {"lobby_button1.vt", 24, "Invite"},
    {"lobby_button1.vt", 25, "Invite"},
    // The lobby's menu buttons.
    {"lobby_button.vt", 0, "Stage info"},
    {"lobby_button.vt", 1, "Stages"},
    {"lobby_button.vt", 2, "Start"},
    {"lobby_button.vt", 3, "Equipment"},
    {"lobby_button.vt", 4, "Shop"},
    {"lobby_button.vt", 5, "Achievements"},
    {"lobby_button.vt", 6, "Options"},
    {"lobby_button.vt", 13, "Stages"},
    // The options screen and the currency shop share one sheet.
    {"ui_leafshop.vt", 0, "Panel"},
    {"ui_leafshop.vt", 1, "Top bar"},
    {"ui_leafshop.vt", 2, "Shop row"},
    {"ui_leafshop.vt", 3, "Bonus"},
    {"ui_leafshop.vt", 41, "Music"},
    {"ui_leafshop.vt", 42, "Sound"},
    {"ui_leafshop.vt", 43, "Vibration"},
    {"ui_leafshop.vt", 44, "Effects"},
    {"ui_leafshop.vt", 49, "Account"},
    {"ui_leafshop.vt", 58, "On"},
    {"ui_leafshop.vt", 59, "Off"},
    {"ui_leafshop.vt", 60, "Low"},
    {"ui_leafshop.vt", 61, "Mid"},
    {"ui_leafshop.vt", 62, "High"},
    {"ui_leafshop.vt", 81, "Log out"},
    {"ui_leafshop.vt", 82, "Log out"},
    {"ui_leafshop.vt", 85, "Credits"},
    {"ui_leafshop.vt", 86, "Credits"},
    {"ui_leafshop.vt", 89, "Language"},
    {"ui_leafshop.vt", 90, "Language"},
    {"ui_leafshop.vt", 99, "Log in"},
    {"ui_leafshop.vt", 100, "Log in"},
    {"ui_leafshop.vt", 109, "Price"},
    {"ui_leafshop.vt", 110, "Help"},
    {"ui_leafshop.vt", 111, "Help"},
    {"ui_leafshop.vt", 112, "Help pages"},
    // The battle tutorials' panels, hands, markers and warnings: what each step asks of the
    // player. The arrow is drawn mirrored, so its marks point right on the screen.
    {"in_tutorial.vt", 0, "Get ready"},
    {"in_tutorial.vt", 1, "Hold right"},
    {"in_tutorial.vt", 2, "Hold here"},
    {"in_tutorial.vt", 3, "Hold left"},
    {"in_tutorial.vt", 4, "Beat enemies"},
    {"in_tutorial.vt", 5, "Walk right"},
    {"in_tutorial.vt", 6, "<<<<"},
    {"in_tutorial.vt", 7, "Walk here"},
    {"in_tutorial.vt", 8, "Go break base"},
    {"in_tutorial.vt", 9, "Enemy behind"},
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

} // namespace

std::string SymbolNames::Of(const std::string& setFile, int index)
{
    for (const SymbolName& entry : kNames) {
        if (setFile == entry.setFile && index == entry.index)
            return entry.name;
    }
    return std::string();
}
