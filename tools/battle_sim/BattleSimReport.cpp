/*
 * Writes the report as JSON text by hand. ToJson streams the keys in the order of its statements,
 * while small helpers format decimals, strings, booleans and lists. The result and hero blocks
 * turn into null when their flags are false, so their keys are present in either case. The report
 * itself is not changed.
 */
#include "tools/battle_sim/BattleSimReport.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Rounds to three places and keeps trailing zeros: 12.34567 gives 12.346 and 2 gives 2.000, where
// a plain stream would print 12.3457 and 2.
std::string Fixed3(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", value);
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    // The type must be unsigned: where char is signed, bytes from 0x80 up would be negative and
    // fall into the control character branch.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
            quoted.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            // An escape is six characters and the terminator, so it fits.
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", c);
            quoted += escape;
        } else {
            quoted.push_back(static_cast<char>(c));
        }
    }
    return quoted + "\"";
}

const char* Bool(bool value)
{
    return value ? "true" : "false";
}

// `write` must return finished JSON for one item, since nothing is escaped here. Items 1 and 2
// give [1, 2], and an empty list gives [].
template <typename List, typename Write> std::string Array(const List& list, Write write)
{
    std::string text = "[";
    for (const auto& item : list) {
        // More than the opening bracket means an item has already been written.
        if (text.size() > 1)
            text += ", ";
        text += write(item);
    }
    return text + "]";
}

} // namespace

std::string BattleSimReport::ToJson() const
{
    std::ostringstream out;
    out << "{\n"
        << "  \"world\": " << world << ",\n"
        << "  \"stage\": " << stage << ",\n"
        << "  \"seed\": " << seed << ",\n"
        << "  \"server\": " << Quoted(server) << ",\n"
        << "  \"frames\": " << frames << ",\n"
        << "  \"scene\": " << scene << ",\n";
    out << "  \"battle\": {\"phase\": " << battle.phase << ", \"cleared\": " << battle.cleared
        << ", \"playTime\": " << Fixed3(battle.playTime) << ", \"exp\": " << battle.exp
        << ", \"petExp\": " << battle.petExp << ", \"blue\": " << battle.blue
        << ", \"damageScore\": " << battle.damageScore << ", \"skillScore\": " << battle.skillScore
        << ", \"objectScore\": " << battle.objectScore
        << ", \"skillUses\": " << Array(battle.skillUses, [](int uses) { return std::to_string(uses); })
        << ", \"incomingItems\": " << battle.incomingItems << ", \"kills\": {";
    // The ids are quoted because JSON keys must be strings. The map walks them in ascending order,
    // so the order of the kills does not affect the text.
    for (auto kill = battle.kills.begin(); kill != battle.kills.end(); ++kill)
        out << (kill == battle.kills.begin() ? "" : ", ") << "\"" << kill->first << "\": " << kill->second;
    out << "}, \"summons\": " << battle.summons << ", \"waves\": " << battle.waves << "},\n";
    out << "  \"result\": ";
    // Without a result the fields still hold their defaults, and null keeps those from being read
    // as a real score of 0. Inside the block, a negative leftTo is written as null in the same
    // way.
    if (hasResult) {
        out << "{\"presentState\": " << result.presentState << ", \"flowStep\": " << result.flowStep
            << ", \"stars\": " << result.stars << ", \"stageScore\": " << result.stageScore
            << ", \"scoreAttack\": " << result.scoreAttack << ", \"scoreSkill\": " << result.scoreSkill
            << ", \"scoreTime\": " << result.scoreTime << ", \"local\": " << Bool(result.local)
            << ", \"indicatorOpen\": " << Bool(result.indicatorOpen)
            << ", \"pendingResults\": " << result.pendingResults << ", \"rewardEntries\": " << result.rewardEntries
            << ", \"leftTo\": " << (result.leftTo >= 0 ? std::to_string(result.leftTo) : std::string("null"))
            << ", \"kept\": " << result.kept << ", \"sold\": " << result.sold << "}";
    } else {
        out << "null";
    }
    out << ",\n";
    out << "  \"player\": {\"soul\": " << player.soul << ", \"bonusSoul\": " << player.bonusSoul
        << ", \"leaf\": " << player.leaf << ", \"blue\": " << player.blue << ", \"level\": " << player.level << "},\n";
    out << "  \"units\": {";
    // Gives the keys layer0 to layer3, with the comma placed before each one but the first.
    for (int layer = 0; layer < kLayers; ++layer)
        out << (layer ? ", " : "") << "\"layer" << layer << "\": " << units[layer];
    out << "},\n";
    out << "  \"hero\": ";
    if (hasHero)
        out << "{\"x\": " << Fixed3(heroX) << ", \"hp\": " << heroHp << "}";
    else
        out << "null";
    // traceHash is the last key and has no comma after it; a key added behind it needs one there,
    // or the JSON no longer parses.
    out << ",\n"
        << "  \"requests\": " << Array(requests, Quoted) << ",\n"
        << "  \"samples\": " << samples << ",\n"
        << "  \"traceHash\": " << Quoted(traceHash) << "\n"
        << "}\n";
    return out.str();
}
