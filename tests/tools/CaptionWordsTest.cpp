// The sample sheets' words by language: a counted name keeps its number apart from its words, as the
// English does, and one the words table lacks stays as it is.

#include "tools/gen_sample_bundle/CaptionWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CaptionWords, ACountedNameKeepsTheSpaceBeforeItsNumber)
{
    const struct {
        const char* language;
        const char* english;
        const char* shown;
    } cases[] = {
        {"fr", "Day 3", "Jour 3"},     {"de", "Day 3", "Tag 3"},         {"it", "Day 3", "Giorno 3"},
        {"fr", "Unit 12", "Unité 12"}, {"de", "World 2", "Welt 2"},      {"it", "Stage 10", "Tappa 10"},
        {"en", "Day 3", "Day 3"},      {"de", "Nothing 3", "Nothing 3"}, {"fr", "Day 3b", "Day 3b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, CaptionWords::In(c.language, c.english)) << c.language << " " << c.english;
}

} // namespace
