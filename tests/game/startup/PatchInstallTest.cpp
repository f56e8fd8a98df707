#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNImage.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/startup/SceneUpdate.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/net/PatchArchives.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::SampleGameData;

using testsupport::MinimumGameData;
using testsupport::PatchArchives;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::StartupDriver;
using testsupport::StartupServers;
using testsupport::TestRoots;
using BadArchive = testsupport::StartupServers::BadArchive;

constexpr int kInstallFrames = 900;
constexpr int kGerman = 6;

WorldEvents* PatchRecord()
{
    return UserDataManager::GetInstance()->GetWorldEvents();
}

class PatchInstall : public ::testing::Test {
  protected:
    void SetUp() override { UserDataManager::GetInstance()->SetLanguageChosen(true); }

    // The installed table version is the server's (1): only language archives are fetched.
    void KeepTables()
    {
        PatchRecord()->SetTableArchiveVersion(1);
        std::string error;
        ASSERT_TRUE(MinimumGameData().WriteInto(driver.SaveFolder(), &error)) << error;
    }

    std::optional<PopupListing> ConnectionError() const
    {
        for (const PopupListing& popup : PopupInspector::List())
            if (popup.type == kPopupMessageBox && popup.text == SampleGameData::kConnectionError)
                return popup;
        return std::nullopt;
    }

    bool PastTables() const
    {
        const int step = driver.Step();
        return step == SceneUpdate::kStepSignIn || step == SceneUpdate::kStepLogin ||
               step == SceneUpdate::kStepLoginButtons;
    }
    bool ReachedTables() const { return driver.Step() == SceneUpdate::kStepTables || PastTables(); }

    int Requests(const std::string& name) const
    {
        return servers.CountRequests(std::string(StartupServers::kPatchPath) + name);
    }

    // Archive names in the order they were asked for.
    std::vector<std::string> ArchivesAskedFor() const
    {
        std::vector<std::string> names;
        const std::string prefix = StartupServers::kPatchPath;
        for (const auto& request : servers.Server().Requests())
            if (request.path.compare(0, prefix.size(), prefix) == 0 && request.path != StartupServers::kNoticesPath)
                names.push_back(request.path.substr(prefix.size()));
        return names;
    }

    std::string SaveFile(const std::string& name) const { return driver.SaveFolder() + "/" + name; }

    void ExpectRefused(BadArchive kind)
    {
        servers.ServeBadArchive("table_2.zip", kind);
        driver.Start();
        ASSERT_TRUE(driver.RunUntil([this] { return ConnectionError().has_value(); }, kInstallFrames));

        EXPECT_EQ(6, PatchRecord()->GetPatchArchiveIndex());
        EXPECT_EQ(0, PatchRecord()->GetTableArchiveVersion());
        EXPECT_FALSE(std::filesystem::exists(SaveFile(SceneUpdate::kTableArchiveFile)));
        const std::string caches = std::filesystem::path(driver.SaveFolder()).parent_path().string();
        EXPECT_FALSE(std::filesystem::exists(caches + "/x")) << "nothing written outside the save folder";
        EXPECT_EQ(1u, driver.Log().Count("SceneUpdate : patch archive 6 not installed"));
        EXPECT_EQ(1, Requests("table_2.zip"));

        ASSERT_TRUE(driver.ClickPopupButton(ConnectionError()->handle, SceneUpdate::kOkButton));
        ASSERT_TRUE(driver.RunUntil([this] { return Requests("table_2.zip") == 2; }, kInstallFrames));
        EXPECT_EQ(1, Requests("table_1.zip")) << "the group goes on where it stopped";
    }

    StartupDriver driver;
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

TEST_F(PatchInstall, LanguageZeroWithANewTableVersionFetchesOnlyTheTableArchives)
{
    ASSERT_EQ("", servers.Error());
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([this] { return PastTables(); }, kInstallFrames));

    EXPECT_EQ((std::vector<std::string>{"table_1.zip", "table_2.zip", "table_3.zip", "table_4.zip"}),
              ArchivesAskedFor());
    EXPECT_EQ(1, PatchRecord()->GetTableArchiveVersion());
    EXPECT_EQ(1, PatchRecord()->GetLanguageArchiveVersion(0)) << "language 0 needs no archives";
    EXPECT_EQ(1, PatchRecord()->GetImageVersion());
    EXPECT_EQ(9, PatchRecord()->GetPatchArchiveIndex());
    EXPECT_FALSE(std::filesystem::exists(SaveFile(SceneUpdate::kTableArchiveFile)));
}

// The text table that comes with the table archives is used from the log-in on, in place of
// the one read before.
TEST_F(PatchInstall, ATextTableInTheTableArchivesIsUsedOnceTheyAreInstalled)
{
    testsupport::ZipFixtureEntry texts;
    texts.name = testsupport::SampleGameData::kTextTablePath;
    texts.body = testsupport::TextTableWriter().Add("guestplay", "Patched guest prompt").Document();
    servers.UseTables(MinimumGameData(), {texts});
    ASSERT_EQ("", servers.Error());
    const std::string before = TextScript::GetInstance()->GetText("guestplay");
    ASSERT_NE("Patched guest prompt", before);

    driver.Start();
    ASSERT_TRUE(driver.RunUntil([this] { return PastTables(); }, kInstallFrames));
    EXPECT_STREQ("Patched guest prompt", TextScript::GetInstance()->GetText("guestplay"));
}

TEST_F(PatchInstall, ASavedIndexInsideTheTableGroupResumesThere)
{
    PatchRecord()->SetPatchArchiveIndex(7);
    std::string error;
    ASSERT_TRUE(MinimumGameData().WriteInto(driver.SaveFolder(), &error)) << error;
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([this] { return PastTables(); }, kInstallFrames));
    EXPECT_EQ((std::vector<std::string>{"table_3.zip", "table_4.zip"}), ArchivesAskedFor());
}

struct LanguageResumeCase {
    int savedIndex;
    std::vector<std::string> asked;
};

void PrintTo(const LanguageResumeCase& value, std::ostream* out)
{
    *out << "saved index " << value.savedIndex;
}

class PatchInstallLanguageResume : public PatchInstall, public ::testing::WithParamInterface<LanguageResumeCase> {};

// A saved index inside the language group resumes there; one outside it (here the first
// table archive's) starts the group over.
TEST_P(PatchInstallLanguageResume, ASavedIndexInsideTheLanguageGroupResumesThere)
{
    KeepTables();
    UserDataManager::GetInstance()->GetOptions()->languageIndex = kGerman;
    PatchRecord()->SetPatchArchiveIndex(static_cast<uint8_t>(GetParam().savedIndex));
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([this] { return ReachedTables(); }, kInstallFrames));
    EXPECT_EQ(GetParam().asked, ArchivesAskedFor());
    EXPECT_EQ(1, PatchRecord()->GetLanguageArchiveVersion(kGerman));
    EXPECT_EQ(5, PatchRecord()->GetPatchArchiveIndex());
}

INSTANTIATE_TEST_SUITE_P(
    PatchInstall, PatchInstallLanguageResume,
    ::testing::Values(LanguageResumeCase{2, {"attach_3_de.zip", "attach_4_de.zip", "attach_5_de.zip"}},
                      LanguageResumeCase{4, {"attach_5_de.zip"}},
                      LanguageResumeCase{5,
                                         {"attach_1_de.zip", "attach_2_de.zip", "attach_3_de.zip", "attach_4_de.zip",
                                          "attach_5_de.zip"}}));

TEST_F(PatchInstall, LanguageArchivesGoIntoTheLanguageFolderWithTheirPositionShown)
{
    KeepTables();
    UserDataManager::GetInstance()->GetOptions()->languageIndex = kGerman;
    driver.Start();
    ASSERT_TRUE(driver.RunUntil(
        [this] { return driver.StartupScene()->GetPatchStateText() == "Updating texts (3 / 5)"; }, kInstallFrames));
    ASSERT_TRUE(driver.RunUntil([this] { return ReachedTables(); }, kInstallFrames));

    for (int n = 1; n <= PatchArchives::kLanguageArchives; ++n) {
        std::string body;
        EXPECT_TRUE(TestRoots::ReadFile(SaveFile("de/" + PatchArchives::LanguageEntry(n)), &body)) << n;
        EXPECT_EQ(PatchArchives::LanguageBody(n, "de"), body);
    }
    EXPECT_EQ(0, Requests("table_1.zip"));
    EXPECT_EQ(1, PatchRecord()->GetLanguageArchiveVersion(kGerman));
    EXPECT_EQ(5, PatchRecord()->GetPatchArchiveIndex());
    EXPECT_FALSE(std::filesystem::exists(SaveFile(SceneUpdate::kLanguageArchiveFile)));
}

// The picture the start screen's title sheet draws from now: the bundle's, or a language's copy in the save folder.
std::string TitlePicture()
{
    const SpriteDataManager* title = SpriteDataManagerAtlas::GetInstance()->GetById(kSheetTitle);
    const VtSpriteNImage* image = title && title->GetData() ? title->GetData()->GetImage(0) : nullptr;
    return image ? image->path : std::string();
}

// The patch's end is held 2.5 s before the sheets are taken again.
constexpr int kPatchEndHoldFrames = 3 * 60;

class PatchInstallSheets : public PatchInstall {
  protected:
    // Starts a German patch whose archives bring their copy of the title picture; with a popup opened while it
    // downloads, whose handle is returned (else -1).
    PopupHandle StartGermanPatch(bool popupOpen)
    {
        KeepTables();
        UserDataManager::GetInstance()->GetOptions()->languageIndex = kGerman;
        driver.Start();
        EXPECT_TRUE(driver.RunUntil([this] { return driver.Step() == SceneUpdate::kStepPatching; }, kInstallFrames));
        EXPECT_EQ("title.png", TitlePicture());
        std::string picture;
        EXPECT_TRUE(TestRoots::ReadFile(driver.Roots().Bundle() + "/title.png", &picture));
        TestRoots::WriteFile(SaveFile("de/attach/title.png"), picture);
        return popupOpen ? PopupManager::GetInstance()->OpenPopup(kPopupMessageBox, 0, "still open?") : -1;
    }
};

class PatchInstallStartSheets : public PatchInstallSheets, public ::testing::WithParamInterface<bool> {};

// Once the language's archives are installed, the start screen gives its title sheet back and takes it again, so
// it draws the language's copy of the picture the archives brought; with a popup open (drawing from the old
// sheets) at the end of the patch it keeps the sheets it has.
TEST_P(PatchInstallStartSheets, TheStartScreenTakesTheLanguagesSheetsOnceItsArchivesAreInstalled)
{
    const bool popupOpen = GetParam();
    const PopupHandle box = StartGermanPatch(popupOpen);
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(driver.RunUntil([this] { return driver.Step() == SceneUpdate::kStepTables; }, kInstallFrames));
    driver.Frames(kPatchEndHoldFrames);
    EXPECT_EQ(popupOpen ? "title.png" : "de/attach/title.png", TitlePicture());
    if (popupOpen)
        PopupManager::GetInstance()->ClosePopup(box);
}

INSTANTIATE_TEST_SUITE_P(PatchInstall, PatchInstallStartSheets, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "APopupOpen" : "NoPopup");
                         });

// A popup open at the end of the patch only holds the reload back: once it has closed, the start screen takes the
// language's sheets.
TEST_F(PatchInstallSheets, TheStartScreenTakesTheLanguagesSheetsOnceAPopupOpenAtThePatchsEndHasClosed)
{
    const PopupHandle box = StartGermanPatch(true);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(driver.RunUntil([this] { return driver.Step() == SceneUpdate::kStepTables; }, kInstallFrames));
    driver.Frames(kPatchEndHoldFrames);
    ASSERT_EQ("title.png", TitlePicture());

    PopupManager::GetInstance()->ClosePopup(box);
    EXPECT_TRUE(driver.RunUntil([] { return TitlePicture() == "de/attach/title.png"; }, kInstallFrames));
}

// The second table archive (position 6) is bad: it is not recorded, nothing of it stays,
// and the box's OK asks for patch information again, which fetches the same archive.
TEST_F(PatchInstall, ABodyThatIsNoZipIsNotRecorded)
{
    ExpectRefused(BadArchive::NotZip);
}

TEST_F(PatchInstall, AnArchiveSentWithStatus503IsNotRecorded)
{
    ExpectRefused(BadArchive::ServiceUnavailable);
}

TEST_F(PatchInstall, ATruncatedArchiveIsNotRecorded)
{
    ExpectRefused(BadArchive::Truncated);
}

TEST_F(PatchInstall, AnEntryOutsideTheFolderWritesNothingAndIsNotRecorded)
{
    ExpectRefused(BadArchive::ParentEntry);
}

// Archives without the map list: the tables fail after patching, the group is fetched once
// more, and the second failure asks the player instead of fetching for ever.
TEST_F(PatchInstall, AFailingTableFetchesTheGroupAgainOnceThenShowsTheBox)
{
    MinimumGameData broken;
    broken.Omit("maplist");
    servers.UseTables(broken);
    ASSERT_EQ("", servers.Error());
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([this] { return ConnectionError().has_value(); }, 3 * kInstallFrames));

    EXPECT_EQ(2, Requests("table_1.zip"));
    EXPECT_EQ(2, servers.CountRequests("/gs/patch_information_real.php"));
    EXPECT_EQ(0, PatchRecord()->GetTableArchiveVersion()) << "OK fetches the group again";
    EXPECT_EQ(5, PatchRecord()->GetPatchArchiveIndex());
    driver.Frames(60);
    EXPECT_EQ(2, servers.CountRequests("/gs/patch_information_real.php")) << "no loop without the player";
}

TEST_F(PatchInstall, AListTooShortForTheTableGroupShowsTheBoxAndFetchesNothing)
{
    std::vector<std::string> urls = servers.PatchUrls();
    urls.resize(6);
    servers.ListArchives(urls);
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([this] { return ConnectionError().has_value(); }, kInstallFrames));
    EXPECT_TRUE(ArchivesAskedFor().empty());
    EXPECT_TRUE(driver.Log().Contains("SceneUpdate : archive list of 6 entries has no table group"));
}

// Language archives whose URLs end in the names of the player's own files (the pending
// purchase report, the tutorial progress) are still written to the fixed temporary name,
// so those files stay as they were.
TEST_F(PatchInstall, ArchiveUrlsNamingPlayersFilesLeaveThoseFilesAlone)
{
    KeepTables();
    UserDataManager::GetInstance()->GetOptions()->languageIndex = kGerman;
    TestRoots::WriteFile(SaveFile("rrrrrr"), "pending purchase report");
    TestRoots::WriteFile(SaveFile("tutorial.sav"), "tutorial progress");
    // Listed name, and the name it is served under once localised.
    const std::pair<std::string, std::string> names[] = {
        {"attach/rrrrrr", "attach/rrrrrr"},
        {"tutorial.sav", "tutorial.sav"},
        {"attach/tutorial.sav", "attach/tutorial_de.sav"},
        {"attach_4.zip", "attach_4_de.zip"},
        {"attach_5.zip", "attach_5_de.zip"},
    };
    std::vector<std::string> urls;
    int n = 1;
    for (const auto& [listed, served] : names) {
        urls.push_back(servers.ArchiveUrl(listed));
        servers.ServeLanguageArchive(served, n++, "de");
    }
    servers.ListArchives(urls);
    ASSERT_EQ("", servers.Error());
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([this] { return ReachedTables(); }, kInstallFrames));

    std::string report, progress;
    ASSERT_TRUE(TestRoots::ReadFile(SaveFile("rrrrrr"), &report));
    ASSERT_TRUE(TestRoots::ReadFile(SaveFile("tutorial.sav"), &progress));
    EXPECT_EQ("pending purchase report", report);
    EXPECT_EQ("tutorial progress", progress);
    for (int entry = 1; entry <= PatchArchives::kLanguageArchives; ++entry)
        EXPECT_TRUE(std::filesystem::exists(SaveFile("de/" + PatchArchives::LanguageEntry(entry)))) << entry;
    EXPECT_EQ(1, PatchRecord()->GetLanguageArchiveVersion(kGerman));
}

} // namespace
