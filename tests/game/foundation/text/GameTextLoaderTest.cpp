/*
 * Tests the loading of translated texts from language.xml into the shared tables, and the filling
 * of message templates. A load test puts its records into GameDataTable, ItemPropertyManager or
 * AchievementManager, writes rows with LanguageXmlWriter, calls LoadLanguageXml and reads the
 * names back from the same tables. The records come first because the rows rename existing
 * entries. Where messages matter, a LogCapture has to be alive before the load begins.
 */
#include "game/foundation/text/GameTextLoader.h"

#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/tables/AchievementDefinition.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/SkillProperty.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/player/PlayerLanguage.h"
#include "tests/support/text/LanguageXmlWriter.h"

#include <gtest/gtest.h>

#include <string>

// The suite carries the class's name; the named namespace keeps the two apart.
namespace game_text_loader_test {

using testsupport::LanguageXmlWriter;

// The members are constructed before SetUp runs, so m_roots is in place when the player is
// started. The leading :: on the loader's type is needed because the fixture has the same name.
class GameTextLoader : public testing::Test {
  protected:
    void SetUp() override
    {
        m_saveFolder = testsupport::StartPlayerWithLanguage(0); // "en"
        // Ids 55 to 59 are the block that pet type 2 renames, 44 lies outside it and must stay,
        // and 1 to 3 serve the character name rows.
        for (int id : {1, 2, 3, 44, 55, 56, 57, 58, 59})
            AddCharacter(id, "base");
    }

    static void AddCharacter(int id, const char* name)
    {
        CharacterProperty character;
        character.id = static_cast<int16_t>(id);
        std::snprintf(character.name, sizeof character.name, "%s", name);
        GameDataTable::GetInstance()->AddCharacter(&character);
    }

    // Reads straight through the found pointer, so the id must have been added before.
    static const char* CharacterName(int id) { return GameDataTable::GetInstance()->FindCharacter(id)->name; }

    testsupport::TestRoots m_roots;
    std::string m_saveFolder;
    ::GameTextLoader m_loader;
};

TEST_F(GameTextLoader, PunctuationBecomesFullWidth)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Most punctuation moves up by 0xFEE0, so the full stop 0x2E becomes U+FF0E; quotation marks
    // and the backslash have replacements of their own. The first expected string is split because
    // a b directly after the last escape would be taken as another hex digit.
    const Case cases[] = {
        {"a.b", "a\xEF\xBC\x8E"
                "b"},
        {"plain text 123", "plain text 123"},
        {"!", "\xEF\xBC\x81"},
        {"@[`{~", "\xEF\xBC\xA0\xEF\xBC\xBB\xEF\xBD\x80\xEF\xBD\x9B\xEF\xBD\x9E"},
        {"\"'\\", "\xE2\x80\x9D\xE2\x80\x99\xEF\xBF\xA5"},
        {"\xEC\x95\x88.", "\xEC\x95\x88\xEF\xBC\x8E"}, // multi-byte characters stay
    };
    // One string serves all the cases, so a call must replace the old content and not append to
    // it. The null call finds text from the last case and has to clear it.
    std::string output;
    for (const Case& c : cases) {
        m_loader.ToFullWidthPunctuation(output, c.text);
        EXPECT_EQ(c.expected, output) << c.text;
    }
    m_loader.ToFullWidthPunctuation(output, nullptr);
    EXPECT_EQ("", output);
}

TEST_F(GameTextLoader, FormatTextReplacesTheFirstPlaceholders)
{
    ::GameTextLoader::SetMessageName(3, "arg0 sent arg1 to arg0");
    struct Case {
        const char* first;
        const char* second;
        const char* expected;
    };
    // An argument replaces the first occurrence of its placeholder, so the second arg0 stays. A
    // null argument leaves its placeholder standing, and argument text also goes through the
    // full-width conversion, as a.b shows.
    const Case cases[] = {
        {"Kim", "Lee", "Kim sent Lee to arg0"},
        {"a.b", nullptr,
         "a\xEF\xBC\x8E"
         "b sent arg1 to arg0"},
        {nullptr, "Lee", "arg0 sent Lee to arg0"},
        {nullptr, nullptr, "arg0 sent arg1 to arg0"},
    };
    for (const Case& c : cases) {
        std::string output;
        m_loader.FormatText(output, 3, c.first, c.second);
        EXPECT_EQ(c.expected, output);
    }
    std::string empty = "before";
    m_loader.FormatText(empty, 4, "x", "y"); // templates start empty
    EXPECT_EQ("", empty);
}

TEST_F(GameTextLoader, IndexOutsideTheTemplatesLeavesTheOutput)
{
    // An index without a template must not touch the output, unlike an empty template, which
    // clears it.
    for (int index : {20, -1, 1000}) {
        std::string output = "kept";
        m_loader.FormatText(output, index, "a", "b");
        EXPECT_EQ("kept", output) << index;
    }
}

TEST_F(GameTextLoader, PetInfoRenamesFivePetCharactersAndSetsTheGameText)
{
    LanguageXmlWriter()
        .Row("en", "PET_INFO", {{"TYPE", "2"}, {"NAME", "Wolf"}, {"DESC", "A grey wolf."}})
        .Write(m_saveFolder);
    m_loader.LoadLanguageXml(0);
    // A type owns five consecutive ids starting at 5 * TYPE + 45, so type 2 gives 55 to 59. The
    // game text is stored under TYPE itself.
    for (int id = 55; id <= 59; ++id)
        EXPECT_STREQ("Wolf", CharacterName(id)) << id;
    EXPECT_STREQ("base", CharacterName(44));
    const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(2);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("Wolf", text->name);
    EXPECT_STREQ("A grey wolf.", text->text);
}

// A pet type whose five character ids leave the character id range is skipped with a line.
TEST_F(GameTextLoader, PetTypesOutsideTheCharacterIdsAreSkippedWithOneLine)
{
    // The ids must fit in 16 signed bits. Type 6543 starts at 5 * 6543 + 45 = 32760 and fits,
    // while 6544 is skipped whole although its first three ids would fit. For the last two types
    // the product alone exceeds 32 bits, so the check can't rest on a plain int multiplication.
    const struct {
        const char* type;
        int lastPet; // a pet the row renames, 0 for a skipped row
    } cases[] = {
        {"6543", 32764},   // ids 32760-32764
        {"6544", 0},       // ids 32765-32769
        {"-6562", -32765}, // ids -32765 to -32761
        {"-6563", 0},      // ids -32770 to -32766
        {"999999999", 0},  {"-2147483648", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.lastPet != 0)
            AddCharacter(c.lastPet, "base");
        LanguageXmlWriter().Row("en", "PET_INFO", {{"TYPE", c.type}, {"NAME", "Pet"}}).Write(m_saveFolder);
        testsupport::LogCapture log;
        m_loader.LoadLanguageXml(0);
        const bool skipped = c.lastPet == 0;
        EXPECT_EQ(skipped, log.Contains("GameTextLoader : PET_INFO TYPE")) << testing::PrintToString(log.Lines());
        EXPECT_EQ(!skipped, GameDataTable::GetInstance()->FindGameText(std::atoi(c.type)) != nullptr);
        if (!skipped) {
            EXPECT_STREQ("Pet", CharacterName(c.lastPet));
        }
    }

    testsupport::TestRoots::WriteFile(m_saveFolder + "/bin/language.xml",
                                      testsupport::RegressionInputs::Bytes("language-pet-type-overflow.xml"));
    testsupport::LogCapture log;
    m_loader.LoadLanguageXml(0);
    size_t lines = 0;
    // The comparison adds 1 for a matching line, so the test can demand exactly one message and
    // not merely some.
    for (const std::string& line : log.Lines())
        lines += line.find("GameTextLoader : ") != std::string::npos;
    EXPECT_EQ(1u, lines);
    EXPECT_TRUE(log.Contains("GameTextLoader : PET_INFO TYPE 999999999"));
}

TEST_F(GameTextLoader, RowsAreReadFromTheFirstInfoOnWhateverTheirNames)
{
    // The NOTE stands before the first info row and is passed over, while the later ROW counts.
    // The row without INDEX keeps 3 and overwrites Third, and the kr row must not reach id 1.
    LanguageXmlWriter()
        .Row("en", "CHARACTERNAME", {{"INDEX", "1"}, {"NAME", "before info"}}, "NOTE")
        .Row("en", "CHARACTERNAME", {{"INDEX", "2"}, {"NAME", "Second"}})
        .Row("en", "CHARACTERNAME", {{"INDEX", "3"}, {"NAME", "Third"}}, "ROW")
        .Row("en", "CHARACTERNAME", {{"NAME", "Again three"}}) // no INDEX: the row before's
        .Row("kr", "CHARACTERNAME", {{"INDEX", "1"}, {"NAME", "other language"}})
        .Write(m_saveFolder);
    m_loader.LoadLanguageXml(0);
    EXPECT_STREQ("base", CharacterName(1));
    EXPECT_STREQ("Second", CharacterName(2));
    EXPECT_STREQ("Again three", CharacterName(3));
}

TEST_F(GameTextLoader, SectionsWriteTheirRecordsCutOnCharacterBoundaries)
{
    SkillProperty skill;
    skill.id = 4;
    GameDataTable::GetInstance()->SetSkill(&skill);
    LevelUpRow row;
    GameDataTable::GetInstance()->AddLevelUpRow(&row);
    ItemProperty item;
    item.kind = 1;
    item.index = 7;
    ItemPropertyManager::GetInstance()->AddItemProperty(&item);

    // The first Korean character would fill bytes 29 to 31 and cross the limit of the name, so it
    // is dropped whole.
    const std::string longKorean = std::string(28, 'x') + "\xEC\x95\x88\xEC\x95\x88"; // 34 bytes
    LanguageXmlWriter()
        .Row("en", "SKILL", {{"INDEX", "4"}, {"NAME", longKorean}})
        .Row("en", "LEVEL_UP_BASE", {{"INDEX", "0"}, {"NAME", "Base"}, {"DESC", "Raises the base."}})
        .Row("en", "ITEM", {{"TYPE", "1"}, {"INDEX", "7"}, {"NAME", "Sword"}})
        .Row("en", "ITEM_PREFIX", {{"TYPE", "2"}, {"INDEX", "3"}, {"PF0", "Sharp"}, {"PF5", "Keen"}})
        .Row("en", "ITEM_PREFIX", {{"TYPE", "5"}, {"INDEX", "0"}, {"PF0", "outside"}})
        .Row("en", "ITEM_PREFIX", {{"TYPE", "0"}, {"INDEX", "4"}, {"PF0", "outside"}})
        .Write(m_saveFolder);
    m_loader.LoadLanguageXml(0);

    const SkillProperty* loadedSkill = GameDataTable::GetInstance()->GetSkill(4);
    EXPECT_EQ(std::string(28, 'x'), loadedSkill->name); // the cut never splits a character
    EXPECT_STREQ("", loadedSkill->description);
    EXPECT_STREQ("Base", GameDataTable::GetInstance()->GetLevelUpRow(0)->name);
    EXPECT_STREQ("Raises the base.", GameDataTable::GetInstance()->GetLevelUpRow(0)->text);
    EXPECT_STREQ("Sword", ItemPropertyManager::GetInstance()->FindItemProperty(1, 7)->name);
    // INDEX 3 in the file is read back with 4 as the second argument of Text. The rows with TYPE 5
    // and with INDEX 4 lie outside the table and must not be stored.
    const ItemPrefixTable* prefixes = ItemPropertyManager::GetInstance()->GetPrefixTable();
    EXPECT_STREQ("Sharp", prefixes->Text(2, 4, 0));
    EXPECT_STREQ("", prefixes->Text(2, 4, 1)); // a missing PF writes ""
    EXPECT_STREQ("Keen", prefixes->Text(2, 4, 5));
    EXPECT_STRNE("outside", prefixes->Text(0, 4, 0));
}

TEST_F(GameTextLoader, AchievementTextsGoToKnownDefinitionsOnly)
{
    AchievementDefinition definition;
    definition.id = 5;
    AchievementManager::GetInstance()->SetDefinition(&definition);
    // Of these 200 characters 126 are kept, one fewer than a binary achievement row keeps.
    const std::string longDescription(200, 'd');
    LanguageXmlWriter()
        .Row("en", "ACHIEVEMENT", {{"INDEX", "5"}, {"NAME", "First blood"}, {"DESC", longDescription}})
        .Row("en", "ACHIEVEMENT", {{"INDEX", "6"}, {"NAME", "Nobody"}})
        .Write(m_saveFolder);
    m_loader.LoadLanguageXml(0);

    const AchievementDefinition* loaded = AchievementManager::GetInstance()->GetAchievement(5);
    ASSERT_NE(nullptr, loaded);
    EXPECT_STREQ("First blood", loaded->name);
    EXPECT_EQ(longDescription.substr(0, 126), loaded->description);
    EXPECT_EQ(nullptr, AchievementManager::GetInstance()->GetAchievement(6));
}

TEST_F(GameTextLoader, MissingOrBrokenFileChangesNothing)
{
    // This step needs a folder without language.xml, so it comes before the loop that writes one.
    // A missing file is no error and logs nothing.
    testsupport::LogCapture missingLog;
    m_loader.LoadLanguageXml(0);
    EXPECT_STREQ("base", CharacterName(2));
    EXPECT_FALSE(missingLog.Contains("GameTextLoader"));

    const std::string good = LanguageXmlWriter().Row("en", "CHARACTERNAME", {{"INDEX", "2"}, {"NAME", "New"}}).Text();
    struct Case {
        std::string bytes;
        bool logged;
    };
    // Half of a good file breaks off before its closing tags. The garbage case states its length
    // of 10 because its first byte is zero, where a plain C string would end. Both must log one
    // line, while a well-formed file with another root logs none.
    const Case cases[] = {{good.substr(0, good.size() / 2), true},
                          {std::string("\x00\xFF garbage", 10), true},
                          {"<OTHER><en/></OTHER>", false}}; // well formed, only not for us
    for (const Case& c : cases) {
        testsupport::TestRoots::WriteFile(m_saveFolder + "/bin/language.xml", c.bytes);
        testsupport::LogCapture log;
        m_loader.LoadLanguageXml(0);
        EXPECT_STREQ("base", CharacterName(2));
        size_t lines = 0;
        for (const std::string& line : log.Lines())
            lines += line.find("GameTextLoader : ") != std::string::npos;
        EXPECT_EQ(c.logged ? 1u : 0u, lines) << c.bytes;
    }
}

} // namespace game_text_loader_test
