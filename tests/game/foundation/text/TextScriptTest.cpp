/*
 * Checks the text table that is loaded from a language's string and tip XML files. Each test
 * writes its files first, then calls Load, and then reads texts by key or draws a tip. The table
 * is one shared instance, so loading again has to replace what an earlier load left in it. Random
 * draws are fixed through VtRand_SetSource, which is reset after use so that the fixed number does
 * not leak into later tests.
 */
#include "game/foundation/text/TextScript.h"

#include "engine/platform/system/VtRand.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::TextTableWriter;

class TextScriptTest : public testing::Test {
  protected:
    void SetUp() override
    {
        UserDataManager::Initialize();
        TextScript::GetInstance();
    }

    // Loads language 0, which reads the "_en" files. Files must be written before this call, and a
    // pointer from an earlier call sees the new contents, as it is the same instance.
    TextScript* Loaded()
    {
        TextScript* table = TextScript::GetInstance();
        table->Load(0);
        return table;
    }

    testsupport::TestRoots roots;
};

TEST_F(TextScriptTest, LooksUpKeysWithTheDocumentedFallbacks)
{
    // A repeated key keeps its last text. An empty text counts as missing, so the fallback names
    // the key; a null key gives the fallback without the " : " part.
    TextTableWriter()
        .Add("serv_msg_101", "first")
        .Add("serv_msg_101", "second")
        .AddEmpty("empty_key")
        .AddUnnamed("no name at all")
        .Add("buy_not_blue", "Not enough blue")
        .Write(TextTableWriter::SaveBinFolder(), "string_en.xml");
    TextScript* table = Loaded();
    struct Case {
        const char* key;
        std::string text;
    };
    const Case cases[] = {
        {"serv_msg_101", "second"},
        {"buy_not_blue", "Not enough blue"},
        {"empty_key", "error text!!! : empty_key"},
        {"missing", "error text!!! : missing"},
        {"", "error text!!! : "},
        {nullptr, "error text!!!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, table->GetText(c.key)) << (c.key ? c.key : "(null)");
}

TEST_F(TextScriptTest, LongMissingKeyIsCutTo510Characters)
{
    TextScript* table = Loaded();
    // The prefix "error text!!! : " has 16 characters, so 494 of the 600 k's fit into the 510. The
    // first 19 characters are therefore the prefix and three k's.
    std::string key(600, 'k');
    std::string text = table->GetText(key.c_str());
    EXPECT_EQ(510u, text.size());
    EXPECT_EQ("error text!!! : kkk", text.substr(0, 19));
}

TEST_F(TextScriptTest, BundleCopyServesUntilADownloadedCopyExists)
{
    TextTableWriter().Add("title", "from the bundle").Write(roots.Bundle(), "string_en.xml");
    EXPECT_STREQ("from the bundle", Loaded()->GetText("title"));

    // The bundle copy is still there, so this shows that the copy in the save folder wins when
    // both exist.
    TextTableWriter().Add("title", "downloaded").Write(TextTableWriter::SaveBinFolder(), "string_en.xml");
    EXPECT_STREQ("downloaded", Loaded()->GetText("title"));
}

// A text's line break, written as LF, CR LF or CR, is read back as LF, in a file with LF or
// CR LF line ends alike.
TEST_F(TextScriptTest, LineBreaksInATextAreReadAsLineFeedsWhateverTheFilesLineEnds)
{
    TextTableWriter lines;
    lines.Add("lf", "one\ntwo").Add("crlf", "one\r\ntwo").Add("cr", "one\rtwo").Add("next", "three");
    // The LF pass has to come first: WithCrLf changes the shared writer, and nothing here switches
    // it back.
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF file" : "LF file");
        if (crlf)
            lines.WithCrLf();
        lines.Write(TextTableWriter::SaveBinFolder(), "string_en.xml");
        TextScript* table = Loaded();
        for (const char* key : {"lf", "crlf", "cr"})
            EXPECT_STREQ("one\ntwo", table->GetText(key)) << key;
        EXPECT_STREQ("three", table->GetText("next"));
    }
}

TEST_F(TextScriptTest, BrokenOrRootlessFilesLoadNothing)
{
    TextTableWriter::WriteText(TextTableWriter::SaveBinFolder(), "string_en.xml",
                               "<RESOURCES><string name=\"a\">x</RES");
    testsupport::LogCapture log;
    TextScript* table = Loaded();
    EXPECT_STREQ("error text!!! : a", table->GetText("a"));
    // The message is compared up to the opening bracket after the path; what follows it is left
    // open.
    std::string expected = "TEXTSCRIPT ERROR [" + std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) +
                           "/bin/string_en.xml][";
    ASSERT_EQ(1u, log.Count()) << testing::PrintToString(log.Lines());
    EXPECT_EQ(expected, log.Lines()[0].substr(0, expected.size()));

    // This XML is well formed but has another root element, so its string is ignored even though
    // the key matches.
    TextTableWriter::WriteText(TextTableWriter::SaveBinFolder(), "string_en.xml",
                               "<OTHER><string name=\"a\">x</string></OTHER>");
    EXPECT_STREQ("error text!!! : a", Loaded()->GetText("a"));
}

TEST_F(TextScriptTest, TipsComeFromTheTipFileByTheGamesRandomSource)
{
    // The list holds three tips: a name makes no difference and the empty entry is left out. The
    // draw is taken modulo the tip count, so 5 gives 5 % 3 = 2, "tip two", and 3 gives 0, "tip
    // zero".
    TextTableWriter()
        .AddUnnamed("tip zero")
        .Add("named", "tip one")
        .AddEmpty("skipped")
        .AddUnnamed("tip two")
        .Write(TextTableWriter::SaveBinFolder(), "tip_en.xml");
    TextScript* table = Loaded();
    VtRand_SetSource([] { return 5; });
    EXPECT_STREQ("tip two", table->GetRandomTip());
    VtRand_SetSource([] { return 3; });
    EXPECT_STREQ("tip zero", table->GetRandomTip());
    VtRand_SetSource({});

    // With no tips left the draw yields an empty string, not the error text that a missing key
    // gets.
    table->Clear();
    EXPECT_STREQ("", table->GetRandomTip());
}

// A table loaded in one language and then in another holds no key or tip of the first; a
// language without files leaves it empty.
TEST_F(TextScriptTest, ALanguageChangeDropsTheOldLanguagesKeysAndTips)
{
    const std::string folder = TextTableWriter::SaveBinFolder();
    TextTableWriter().Add("title", "English").Add("only_english", "old").Write(folder, "string_en.xml");
    TextTableWriter().AddUnnamed("an English tip").Write(folder, "tip_en.xml");
    TextTableWriter().Add("title", "French").Write(folder, "string_fr.xml");
    TextTableWriter().AddUnnamed("a French tip").Write(folder, "tip_fr.xml");
    TextScript* table = Loaded();
    ASSERT_STREQ("old", table->GetText("only_english"));

    struct Case {
        int language;
        const char* title;
        const char* tip;
    };
    // The order matters: 6 has no files here and is loaded over the French table, so a leftover
    // French title or tip would show up in the second case.
    for (const Case& c : {Case{5, "French", "a French tip"}, Case{6, "error text!!! : title", ""}}) {
        SCOPED_TRACE(c.language);
        UserDataManager::GetInstance()->GetOptions()->languageIndex = c.language;
        table->Load(c.language);
        EXPECT_STREQ(c.title, table->GetText("title"));
        EXPECT_STREQ("error text!!! : only_english", table->GetText("only_english"));
        // If an old tip had stayed beside the new one, the list would hold two, and draws 0 to 3
        // would hit both. Repeating the draw therefore catches a leftover at either position.
        for (int draw = 0; draw < 4; ++draw) {
            VtRand_SetSource([draw] { return draw; });
            EXPECT_STREQ(c.tip, table->GetRandomTip()) << "draw " << draw;
        }
        VtRand_SetSource({});
    }
}

} // namespace
