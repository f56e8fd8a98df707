#pragma once
// One language's words of the sample bundle: the texts of the text table in the English
// table's key order, the words of its numbered families, the tips, the opening movie's
// captions, the lottery's guide, the story's pages and the names "language.xml" gives the sample tables' records
// in that language. SampleTexts builds every language's tables from them.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SampleTextWords {
    using Texts = std::vector<std::pair<std::string, std::string>>;

    struct NameAndText {
        std::string name;
        std::string text;
    };

    struct StoryPage {
        int world;
        int stage;
        // Animation of the story set's portraits; 0 left, 1 right.
        int portrait;
        int side;
        std::string text;
    };

    // The start-up scene's texts, then every other named text.
    Texts startup;
    Texts named;
    // The numbered families' words, followed by a space and the number.
    std::string serverMessage;
    std::string armyJoins;
    std::string petJoins;
    std::string itemInfo;
    std::string missionDone;
    std::string pushReminder;
    // "skill_desc_<n>": what skill n does, by id.
    std::vector<std::string> skillDescriptions;
    std::vector<std::string> tips;
    // The opening movie's two captions.
    std::vector<std::string> openingCaptions;
    // The lottery's first-time guide, one text per step: what the lottery is, its price, the cards' counts,
    // the pull, the prize won and spinning again.
    std::vector<std::string> lotteryGuide;
    std::vector<StoryPage> story;
    // For "language.xml" (none for English, whose names are the tables' own): the
    // achievements by id, the army units' and enemies' names by character id from 0, the
    // items' names by kind, the skills' names by id and the sample pet; and, for every
    // language, per item type and option row (type * 4 + row) the six item prefixes, "" where
    // the row has none.
    std::vector<NameAndText> achievements;
    std::vector<std::string> characterNames;
    std::vector<std::string> itemNames;
    std::vector<std::string> skillNames;
    NameAndText pet;
    std::vector<std::vector<std::string>> itemPrefixes;
};

} // namespace testsupport
