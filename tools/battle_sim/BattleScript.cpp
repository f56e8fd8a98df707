/*
 * Turns script text into a list of touches and looks them up by frame. Load reads a whole file and
 * hands it to Parse, which strips comments, skips blank lines and has ParseTouch read what
 * remains. The new list replaces the held one only after the last line has passed, so a failed
 * load leaves the earlier touches in place. TouchesAt and LastFrame scan the list and do not need
 * it sorted by frame.
 */
#include "tools/battle_sim/BattleScript.h"

#include <algorithm>

#include <fstream>
#include <sstream>

namespace {

// The match is exact, so "Down" is refused; an unknown word leaves `phase` as it was.
bool PhaseFromWord(const std::string& word, int* phase)
{
    if (word == "down")
        *phase = 0;
    else if (word == "move")
        *phase = 1;
    else if (word == "up")
        *phase = 3;
    else
        return false;
    return true;
}

// One non-empty line without its comment; false when it is not a touch.
bool ParseTouch(const std::string& line, BattleScriptTouch* touch)
{
    std::istringstream in(line);
    std::string word;
    if (!(in >> touch->frame >> word >> touch->x >> touch->y) || touch->frame < 0 ||
        !PhaseFromWord(word, &touch->phase))
        return false;
    // Stands when the line ends after y: "5 down 100 200" is finger 0.
    touch->finger = 0;
    if (!(in >> touch->finger)) {
        if (!in.eof())
            return false;
        in.clear();
    }
    // A further word refuses the line, as in "5 up 1 2 0 x"; fingers run from 0 to 9.
    std::string rest;
    return !(in >> rest) && touch->finger >= 0 && touch->finger < BattleScript::kFingers;
}

} // namespace

bool BattleScript::Load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "battle_sim : [" + path + "] cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (Parse(text.str(), error))
        return true;
    *error += " of [" + path + "]";
    return false;
}

bool BattleScript::Parse(const std::string& text, std::string* error)
{
    std::vector<BattleScriptTouch> touches;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in the error matches the line in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        // "\r" counts as blank because the file is read in binary, where a CRLF line keeps it.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        BattleScriptTouch touch;
        if (!ParseTouch(line, &touch)) {
            *error = "battle_sim : bad script line " + std::to_string(number);
            return false;
        }
        touches.push_back(touch);
    }
    m_touches = std::move(touches);
    return true;
}

std::vector<BattleScriptTouch> BattleScript::TouchesAt(long long frame) const
{
    std::vector<BattleScriptTouch> touches;
    for (const BattleScriptTouch& touch : m_touches) {
        if (touch.frame == frame)
            touches.push_back(touch);
    }
    return touches;
}

long long BattleScript::LastFrame() const
{
    // Accepted frames are 0 or more, so -1 survives only when there are no touches.
    long long last = -1;
    for (const BattleScriptTouch& touch : m_touches)
        last = std::max(last, touch.frame);
    return last;
}
