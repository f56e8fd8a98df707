/*
 * Checks how one text holding several languages, parted by '|', is cut down to the field of the
 * player's language option. Select stores the option in the shared user options first, because
 * SelectLanguageText takes no option itself. GetTextField is also called directly, with a
 * separator and a field index.
 */
#include "game/foundation/text/LanguageManager.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/UserOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Select(const char* text, int option)
{
    UserDataManager::GetInstance()->GetOptions()->languageIndex = option;
    // A filled string proves the output is overwritten: the cases expecting "" would fail if it
    // were left alone.
    std::string out = "left over";
    LanguageManager::GetInstance()->SelectLanguageText(text, out);
    return out;
}

TEST(LanguageManager, EachOptionTakesItsField)
{
    // Options 0 and 3 take field 0 and options 4 to 7 take fields 1 to 4, while 1 and 2 give "".
    // "A|B" with option 6 asks for field 3, which is absent, so the whole text comes back.
    const struct {
        const char* text;
        int option;
        const char* expected;
    } cases[] = {
        {"A|B|C|D|E", 0, "A"}, {"A|B|C|D|E", 3, "A"}, {"A|B|C|D|E", 4, "B"}, {"A|B|C|D|E", 5, "C"},
        {"A|B|C|D|E", 6, "D"}, {"A|B|C|D|E", 7, "E"}, {"A|B|C|D|E", 1, ""},  {"A|B|C|D|E", 2, ""},
        {"Alone", 0, "Alone"}, {"Alone", 3, "Alone"}, {"Alone", 7, "Alone"}, {"Alone", 1, ""},
        {"Alone", 2, ""},      {"A|B", 6, "A|B"},     {"A||C", 4, ""},       {"A||C", 5, "C"},
        {"", 0, ""},           {"|B", 0, ""},         {"A|", 4, ""},         {"héllo|wörld", 4, "wörld"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Select(c.text, c.option)) << '"' << c.text << "\" option " << c.option;
}

TEST(LanguageManager, ANullTextLeavesTheOutputEmpty)
{
    EXPECT_EQ("", Select(nullptr, 0));
    EXPECT_EQ("", LanguageManager::GetTextField(nullptr, '|', 0));
}

TEST(LanguageManager, FieldsOfAnySeparator)
{
    EXPECT_EQ("b", LanguageManager::GetTextField("a,b,c", ',', 1));
    EXPECT_EQ("a,b,c", LanguageManager::GetTextField("a,b,c", ',', 3)) << "too few fields: the whole text";
    EXPECT_EQ("", LanguageManager::GetTextField("a,b,c", ',', -1));
}

} // namespace
