/*
 * Checks the sample's texts in every offered language against English, against the game tables
 * they name and against the words the battle shows. Most tests loop over Translations, the offered
 * languages without English, and compare sizes first because the rows are then paired by index.
 * Others loop over all offered languages where English must obey the rule too. The flyer test also
 * draws on the campaign's waves to find which story pages must give the advice.
 */
#include "tests/support/tables/SampleTexts.h"

#include "game/foundation/tables/ItemPrefixTable.h"
#include "game/foundation/text/ParseDottedInt.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleCampaign.h"
#include "tests/support/tables/SkillFileRow.h"
#include "tests/support/tables/WaveFileRow.h"
#include "tools/gen_sample_bundle/CaptionWords.h"
#include "tools/gen_sample_bundle/SymbolNames.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::MinimumGameData;
using testsupport::SampleTexts;
using testsupport::SampleTextWords;

// The conversions the game fills in and the line breaks, in order.
std::vector<std::string> Placeholders(const std::string& text)
{
    // "Lv %d\r\n%.1f%%" gives "%d", "\r\n", "%.1f" and "%%". A space counts as a flag, as in
    // printf, so a percent sign followed by a space and a letter is taken as a conversion too.
    static const std::regex placeholder("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]|\r\n");
    std::vector<std::string> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), placeholder); match != std::sregex_iterator();
         ++match)
        found.push_back(match->str());
    return found;
}

std::vector<std::string> Translations()
{
    std::vector<std::string> languages;
    for (const std::string& language : SampleTexts::OfferedLanguages()) {
        if (language != "en")
            languages.push_back(language);
    }
    return languages;
}

TEST(SampleTexts, EveryLanguageHasTheEnglishKeysInOrderWithTheSamePlaceholders)
{
    const SampleTexts::Texts english = SampleTexts::Table("en");
    ASSERT_EQ(3u, Translations().size());
    for (const std::string& language : Translations()) {
        SCOPED_TRACE(language);
        const SampleTexts::Texts texts = SampleTexts::Table(language);
        ASSERT_EQ(english.size(), texts.size());
        // Counts the texts identical to the English ones. The limit below is a twentieth in whole
        // numbers: with 200 texts it is 10, so at most 9 may be the same.
        size_t unchanged = 0;
        for (size_t i = 0; i < english.size(); ++i) {
            // Asserted, because once one key is out of step every later pair would compare
            // unrelated texts.
            ASSERT_EQ(english[i].first, texts[i].first) << i;
            EXPECT_EQ(Placeholders(english[i].second), Placeholders(texts[i].second)) << texts[i].first;
            EXPECT_FALSE(texts[i].second.empty()) << texts[i].first;
            unchanged += english[i].second == texts[i].second ? 1 : 0;
        }
        // Names, addresses and a few words the languages share.
        EXPECT_LT(unchanged, english.size() / 20) << "texts left in English";
    }
}

TEST(SampleTexts, EveryLanguageHasItsTipsCaptionsAndStoryPagesLikeEnglish)
{
    const SampleTextWords english = SampleTexts::Words("en");
    ASSERT_FALSE(english.tips.empty());
    ASSERT_EQ(2u, english.openingCaptions.size());
    ASSERT_FALSE(english.story.empty());
    for (const std::string& language : Translations()) {
        SCOPED_TRACE(language);
        const SampleTextWords words = SampleTexts::Words(language);
        EXPECT_EQ(english.tips.size(), words.tips.size());
        EXPECT_EQ(english.openingCaptions.size(), words.openingCaptions.size());
        // The pages are paired by index below, so unequal counts must stop the test. World, stage,
        // portrait and side must match English, and only the text must differ.
        ASSERT_EQ(english.story.size(), words.story.size());
        for (size_t i = 0; i < english.story.size(); ++i) {
            const SampleTextWords::StoryPage& page = words.story[i];
            EXPECT_EQ(english.story[i].world, page.world) << i;
            EXPECT_EQ(english.story[i].stage, page.stage) << i;
            EXPECT_EQ(english.story[i].portrait, page.portrait) << i;
            EXPECT_EQ(english.story[i].side, page.side) << i;
            EXPECT_NE(english.story[i].text, page.text) << i;
        }
    }
}

// The credits name each army unit as the notice of its joining does, in every language: no "Unit 3".
TEST(SampleTexts, EveryLanguageCreditsEachArmyUnitByTheNameItJoinsWith)
{
    const std::string creditPrefix = "credit_army_desc_";
    for (const std::string& language : SampleTexts::OfferedLanguages()) {
        SCOPED_TRACE(language);
        std::map<std::string, std::string> texts;
        for (const auto& [key, text] : SampleTexts::Table(language))
            texts.emplace(key, text);
        int credited = 0;
        for (const auto& [key, name] : texts) {
            if (key.compare(0, creditPrefix.size(), creditPrefix) != 0)
                continue;
            ++credited;
            const std::string army = key.substr(creditPrefix.size());
            EXPECT_EQ(std::string::npos, name.find_first_of("0123456789")) << key << ": " << name;
            // A missing key gives an empty string here, which the size check below then rejects.
            // Adding it during the loop is harmless: inserting into a std::map keeps its iterators
            // and references valid.
            const std::string joins = texts["get_army_" + army];
            ASSERT_GT(joins.size(), name.size()) << key;
            // The notice must end in a space and the credited name: for a name of 6 bytes its last
            // 7 are compared. The ASSERT above guarantees that extra byte, without which the
            // subtraction would wrap around.
            EXPECT_EQ(" " + name, joins.substr(joins.size() - name.size() - 1)) << key;
            if (language == "en")
                EXPECT_EQ(MinimumGameData::ArmyName(std::stoi(army)), name) << key;
        }
        // Without this a changed key prefix would skip every text and the test would pass having
        // checked nothing.
        EXPECT_GT(credited, 0);
    }
}

// Enemies from this character id on fly: ground blows miss them while they hover.
constexpr int kFirstFlyingEnemy = 20;
// The number that, together with the file name "in_tutorial.vt", gives the symbol of the warning's
// caption.
constexpr int kEnemyBehindWarning = 9;

// Works byte by byte. In the default "C" locale only ASCII letters change, so the bytes of an
// accented letter stay as they are, and "é" and "É" still differ afterwards. The cast to unsigned
// char is needed because toupper is undefined for negative values.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// What the battle's warning of an enemy behind the hero calls it in the language (what it says to do follows).
std::string Warning(const std::string& language)
{
    // The caption is looked up in the language by its symbol name. If it has no " - ", find
    // returns npos and the whole caption is kept.
    const std::string warning = CaptionWords::In(language, SymbolNames::Of("in_tutorial.vt", kEnemyBehindWarning));
    return warning.substr(0, warning.find(" - "));
}

// The first world's stages in order: whether any, and whether every, enemy of the stage flies.
std::map<int, std::pair<bool, bool>> FlyersByStage()
{
    std::map<int, std::pair<bool, bool>> stages;
    for (const testsupport::WaveFileRow& wave : testsupport::SampleCampaign::WaveRows()) {
        // Stages past the normal mode of the first world are left out, as are other worlds.
        if (wave.world != 0 || wave.stage >= testsupport::SampleCampaign::kStagesPerMode)
            continue;
        const bool flies = wave.enemyCharacter >= kFirstFlyingEnemy;
        // The first wave of a stage sets both flags, and later ones widen "any" and narrow
        // "every". A walker followed by a flyer goes from {false, false} to {true, false}.
        auto [stage, added] = stages.emplace(wave.stage, std::make_pair(flies, flies));
        if (!added)
            stage->second = {stage->second.first || flies, stage->second.second && flies};
    }
    return stages;
}

// A new player meets flyers first, and then a camp of nothing else: the story told on winning the stage before
// each says, in the battle's own words, what to do: walk back at the warning and use the skill that hits them.
TEST(SampleTexts, TheStoryBeforeTheFlyersNamesTheWarningAndTheSkillTheBattleShows)
{
    const std::map<int, std::pair<bool, bool>> stages = FlyersByStage();
    // The map is ordered by stage number, so the first match is the earliest such stage.
    const auto firstFlyers =
        std::find_if(stages.begin(), stages.end(), [](const auto& stage) { return stage.second.first; });
    const auto firstAllFlyers =
        std::find_if(stages.begin(), stages.end(), [](const auto& stage) { return stage.second.second; });
    // This one check covers both iterators: a stage where every enemy flies also has some that
    // fly, so the first search cannot have failed. The first flyers must come after stage 0, or
    // there would be no stage before them to tell the story.
    ASSERT_NE(stages.end(), firstAllFlyers);
    ASSERT_GT(firstFlyers->first, 0);
    // Skill 0 rains arrows, which hit flyers; its icon in the battle shows the first word of its name.
    const std::string arrowRain = MinimumGameData::SkillRows().at(0).name;
    // The first word of the English name is the key under which CaptionWords finds the icon's
    // caption in each language.
    const std::string arrowIcon = arrowRain.substr(0, arrowRain.find(' '));
    for (const std::string& language : SampleTexts::OfferedLanguages()) {
        for (const int flyerStage : {firstFlyers->first, firstAllFlyers->first}) {
            SCOPED_TRACE(language + " before stage " + std::to_string(flyerStage));
            // Joins all pages told on winning the stage before, so the warning and the skill may
            // stand on different pages. The line break keeps a phrase from matching across two of
            // them.
            std::string told;
            for (const SampleTextWords::StoryPage& page : SampleTexts::Words(language).story)
                if (page.world == 0 && page.stage == flyerStage - 1)
                    told += Upper(page.text) + "\n";
            EXPECT_NE(std::string::npos, told.find(Upper(Warning(language)))) << told;
            EXPECT_NE(std::string::npos, told.find(Upper(CaptionWords::In(language, arrowIcon)))) << told;
        }
    }
}

// "the" or "souls" in a translated text shows that it was left in English, while a name or a
// technical word such as "https" shows nothing and must stay out of the set. English itself has no
// such words.
TEST(SampleTexts, EnglishOnlyWordsAreThoseTheLanguageNeverUses)
{
    for (const std::string& language : Translations()) {
        SCOPED_TRACE(language);
        const std::set<std::string> words = SampleTexts::EnglishOnlyWords(language);
        for (const char* english : {"leaves", "souls", "the", "friends"})
            EXPECT_EQ(1u, words.count(english)) << english;
        for (const char* shared : {"glimmerfolk", "https", "png"})
            EXPECT_EQ(0u, words.count(shared)) << shared;
    }
    EXPECT_TRUE(SampleTexts::EnglishOnlyWords("en").empty());
}

// The names "language.xml" gives in each language: one per record of the sample tables, short
// enough for the record's field.
TEST(SampleTexts, EveryLanguageNamesEveryRecordWithinItsField)
{
    // The limits are in bytes, as is std::string::size. An accented letter takes two in UTF-8, so
    // 30 bytes may hold fewer than 30 letters.
    constexpr size_t kNameBytes = 30;
    constexpr size_t kAchievementNameBytes = 62;
    constexpr size_t kAchievementTextBytes = 126;
    for (const std::string& language : Translations()) {
        SCOPED_TRACE(language);
        const SampleTextWords words = SampleTexts::Words(language);
        ASSERT_EQ(MinimumGameData::AchievementRows().size(), words.achievements.size());
        for (const SampleTextWords::NameAndText& achievement : words.achievements) {
            EXPECT_LE(achievement.name.size(), kAchievementNameBytes) << achievement.name;
            EXPECT_LE(achievement.text.size(), kAchievementTextBytes) << achievement.text;
        }
        // Character ids start at 0, so the names run from 0 to the last enemy, one more than its
        // id.
        EXPECT_EQ(static_cast<size_t>(MinimumGameData::kLastEnemy + 1), words.characterNames.size());
        EXPECT_EQ(MinimumGameData::ItemRows().size(), words.itemNames.size());
        EXPECT_EQ(MinimumGameData::SkillRows().size(), words.skillNames.size());
        for (const auto* names : {&words.characterNames, &words.itemNames, &words.skillNames}) {
            for (const std::string& name : *names)
                EXPECT_LE(name.size(), kNameBytes) << name;
        }
        EXPECT_LE(words.pet.name.size(), kNameBytes);
    }
}

// Every language, English too, gives the item prefixes in its own words (the built-in table is the
// game's base language), where the built-in table has them, short enough for their slot.
TEST(SampleTexts, EveryLanguageGivesItsItemPrefixesWhereTheBuiltInTableHasThem)
{
    constexpr size_t kPrefixBytes = 58;
    const ItemPrefixTable builtIn;
    for (const std::string& language : SampleTexts::OfferedLanguages()) {
        SCOPED_TRACE(language);
        const SampleTextWords words = SampleTexts::Words(language);
        // One row for each pair of kind and option type, with a prefix per tier. The sizes are
        // asserted because the loops index by them.
        ASSERT_EQ(static_cast<size_t>(ItemPrefixTable::kKinds * ItemPrefixTable::kOptionTypes),
                  words.itemPrefixes.size());
        for (size_t row = 0; row < words.itemPrefixes.size(); ++row) {
            ASSERT_EQ(static_cast<size_t>(ItemPrefixTable::kTiers), words.itemPrefixes[row].size()) << row;
            // Rows run through all option types of one kind before the next kind. Kinds count from
            // 0 but option types from 1, so row 0 is kind 0, type 1, and row kOptionTypes is kind
            // 1, type 1.
            const int kind = static_cast<int>(row) / ItemPrefixTable::kOptionTypes;
            const int optionType = static_cast<int>(row) % ItemPrefixTable::kOptionTypes + 1;
            for (int tier = 0; tier < ItemPrefixTable::kTiers; ++tier) {
                const std::string& prefix = words.itemPrefixes[row][static_cast<size_t>(tier)];
                // Both must be empty or neither: a prefix missing from the built-in table may not
                // be added, and one it has may not be left out.
                EXPECT_EQ(builtIn.Text(kind, optionType, tier)[0] == '\0', prefix.empty()) << row << " " << tier;
                EXPECT_LE(prefix.size(), kPrefixBytes) << prefix;
                EXPECT_TRUE(prefix.empty() || prefix != builtIn.Text(kind, optionType, tier)) << row << " " << tier;
            }
        }
    }
}

// The reminder settings the game reads as "first delay.interval.count" (hours, hours, reminders)
// schedule reminders in every language, each with its text.
TEST(SampleTexts, EveryLanguageSchedulesRemindersThatHaveTheirTexts)
{
    for (const std::string& language : SampleTexts::OfferedLanguages()) {
        SCOPED_TRACE(language);
        const SampleTexts::Texts table = SampleTexts::Table(language);
        const std::map<std::string, std::string> texts(table.begin(), table.end());
        ASSERT_EQ(1u, texts.count("local_push_data1"));
        const std::string& settings = texts.at("local_push_data1");
        // The whole text must match. "24.48.3" would mean a first delay of 24 hours, an interval
        // of 48 and 3 reminders.
        EXPECT_TRUE(std::regex_match(settings, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << settings;
        int firstDelay = 0;
        int interval = 0;
        int count = 0;
        // Each call returns where the next number starts, so the three must run in this order.
        const char* rest = ParseDottedInt(settings.c_str(), &firstDelay);
        rest = ParseDottedInt(rest, &interval);
        ParseDottedInt(rest, &count);
        EXPECT_GT(firstDelay, 0) << settings;
        EXPECT_GT(interval, 0) << settings;
        ASSERT_GT(count, 0) << settings;
        // The texts are numbered from 1: a count of 3 needs "local_push_string1" to
        // "local_push_string3".
        for (int reminder = 1; reminder <= count; ++reminder) {
            const std::string key = "local_push_string" + std::to_string(reminder);
            ASSERT_EQ(1u, texts.count(key)) << key;
            EXPECT_FALSE(texts.at(key).empty()) << key;
        }
    }
}

TEST(SampleTexts, LanguagesWithoutTheirOwnWordsGetTheEnglishTable)
{
    // The whole table is compared, keys, texts and order, so a language without its own words
    // cannot end up with a partial mix.
    for (const char* language : {"kr", "jp", "tw", "xx"})
        EXPECT_EQ(SampleTexts::Table("en"), SampleTexts::Table(language)) << language;
}

} // namespace
