/*
 * Checks how start-up deals with the notices and the server list before it asks for the patch
 * information. Three table-driven suites share one fixture: notices that stop the start or let it
 * go on, server lists that become game servers, and downloads that fail and are fetched again.
 * Answers, profile and settings are put in place before the driver starts; the test then runs
 * frames until a message box appears or the flow reaches the expected point. Progress is read from
 * the start-up step, the server list and the fake server's request counts.
 */
#include "engine/graphics/StringUnit.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/saves/ProfileBlock.h"
#include "game/startup/SceneUpdate.h"
#include "port/core/Settings.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::SampleGameData;

using testsupport::FakeReplyOptions;
using testsupport::MinimumGameData;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::StartupDriver;
using testsupport::StartupServers;

// Frame limit for the cases whose answers come at once; the failure suite uses longer limits of
// its own.
constexpr int kServerListFrames = 600;

// Returns the first message box whatever its text and passes over other popup types. The empty
// result lets callers use it directly as a condition.
std::optional<PopupListing> MessageBox()
{
    for (const PopupListing& popup : PopupInspector::List())
        if (popup.type == kPopupMessageBox)
            return popup;
    return std::nullopt;
}

class ServerListNoticesTest : public ::testing::Test {
  protected:
    // Either patch-information step counts, so a flow that has already moved from the first to the
    // second still ends the wait.
    bool LeftNotices() const
    {
        return driver.Step() == SceneUpdate::kStepPatchInfo || driver.Step() == SceneUpdate::kStepPatchInfoWait;
    }
    // A null server means that the list has not yet yielded a game server, which covers a list
    // still loading as well as one without usable entries.
    bool PastServerList() const { return ServerList::GetInstance()->GetRandomServer() != nullptr; }
    int Requests(const char* path) const { return servers.CountRequests(path); }

    // Has to stay above `servers`, which takes its content directory from the driver while being
    // constructed.
    StartupDriver driver;
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

// One answer of the notices file together with the account and language it meets on the device.
struct NoticeCase {
    const char* name;
    const char* json;
    const char* storedEmail;
    int language;
    // Null: start-up goes on; otherwise the text of the message box that stops it.
    const char* message;
};

// Names the case in test output.
void PrintTo(const NoticeCase& value, std::ostream* out)
{
    *out << value.name;
}

class ServerListNotices : public ServerListNoticesTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(ServerListNotices, NoticesLetStartUpGoOnOrStopItWithTheirMessage)
{
    const NoticeCase& notice = GetParam();
    // The account and the option language are written before the start, so they are in place when
    // the notices are judged.
    UserDataManager* data = UserDataManager::GetInstance();
    std::strcpy(data->GetProfile()->email, notice.storedEmail);
    data->GetOptions()->languageIndex = notice.language;
    servers.SetNotices(notice.json);
    driver.Start();
    // Waits for either outcome, so a case that takes the wrong branch fails at the check that
    // names the difference instead of running into the frame limit.
    ASSERT_TRUE(driver.RunUntil([this] { return LeftNotices() || MessageBox(); }, kServerListFrames));

    if (!notice.message) {
        // Stricter than the wait above: only the first patch-information step is accepted, not the
        // waiting step after it.
        EXPECT_EQ(SceneUpdate::kStepPatchInfo, driver.Step()) << "the flow leaves the notices as soon as they are read";
        EXPECT_FALSE(MessageBox());
        return;
    }
    const std::optional<PopupListing> box = MessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(notice.message, box->text);
    // Without a button the player cannot dismiss the box, unlike the connection-error box, whose
    // OK tries again.
    EXPECT_TRUE(box->buttons.empty());
    // Sixty more frames give the flow time to slip past the box or to fetch the notices twice; the
    // checks below rule out both.
    driver.Frames(60);
    EXPECT_EQ(SceneUpdate::kStepNoticesWait, driver.Step()) << "start-up goes no further";
    EXPECT_EQ(0, Requests("/gs/patch_information_real.php"));
    EXPECT_EQ(1, Requests(StartupServers::kNoticesPath));
}

// With ret 0 the message is ignored; with ret 1 an account among the IDs still gets through. An
// answer without ret stops the start like a notice, and one that is not JSON stops it with an
// empty text. Option language 6 takes the fourth of the five fields split at "|", so the option
// index is not the field index. "&#10;" turns into a line break.
const NoticeCase kNoticeCases[] = {
    {"NoNotice", R"({"ret":0,"IDs":[{"ID":"a"}],"msg":"Closed|Geschlossen"})", "", 0, nullptr},
    {"ListedAccount", R"({"ret":1,"IDs":[{"ID":"other"},{"ID":"me@example"}],"msg":"Closed"})", "me@example", 0,
     nullptr},
    {"UnlistedAccount", R"({"ret":1,"IDs":[{"ID":"other"}],"msg":"Closed&#10;until noon|Geschlossen"})", "me@example",
     0, "Closed\nuntil noon"},
    {"FieldOfTheOptionLanguage", R"({"ret":2,"msg":"Closed|Ferme|Cerrado|Geschlossen&#10;bis Mittag|Chiuso"})", "", 6,
     "Geschlossen\nbis Mittag"},
    {"MissingRet", R"({"IDs":[],"msg":"Closed"})", "", 0, "Closed"},
    {"NotJson", "<html>down for maintenance</html>", "", 0, ""},
};

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Cases, ServerListNotices, ::testing::ValuesIn(kNoticeCases),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// One server list, the draw made from it, and the patch URL base and footer that must result.
struct ListCase {
    const char* name;
    // Server list entries after "<server>"; "$A" and "$B" stand for two game-server bases.
    const char* entries;
    // The random pick that chooses the base of the patch-information URL.
    int pick;
    // 'A' selects the first base; any other character is treated as the second.
    char expectedBase;
    const char* footer;
};

// Names the case in test output.
void PrintTo(const ListCase& value, std::ostream* out)
{
    *out << value.name;
}

class ServerListDocuments : public ServerListNoticesTest, public ::testing::WithParamInterface<ListCase> {
  protected:
    // The bases come from the running fake server, so the table can hold only markers, which are
    // filled in here.
    std::string Document(const std::string& a, const std::string& b) const
    {
        std::string entries = GetParam().entries;
        // The search starts again from the front after each replacement, so it ends only because a
        // base never contains a marker itself.
        for (size_t at = entries.find("$A"); at != std::string::npos; at = entries.find("$A"))
            entries.replace(at, 2, a);
        for (size_t at = entries.find("$B"); at != std::string::npos; at = entries.find("$B"))
            entries.replace(at, 2, b);
        return "<server>" + entries + "</server>";
    }
};

TEST_P(ServerListDocuments, EntriesBecomeGameServersAndTheFlagPicksTheFooter)
{
    const std::string a = servers.Server().GameBase();
    // A second path on the same fake server is enough, since the two bases only have to differ in
    // the resulting URL.
    const std::string b = servers.Server().BaseUrl() + "/second/";
    servers.SetServerList(Document(a, b));
    const int pick = GetParam().pick;
    // Each draw returns the same number, so the result does not depend on how often the flow or
    // the polling below draws.
    VtRand_SetSource([pick] { return pick; });
    driver.Start();
    ASSERT_TRUE(driver.RunUntil([this] { return PastServerList(); }, kServerListFrames));
    VtRand_SetSource({});

    const std::string base = GetParam().expectedBase == 'A' ? a : b;
    EXPECT_EQ(base + "patch_information_real.php", driver.StartupScene()->GetPatchInfoUrl());
    ASSERT_NE(nullptr, driver.StartupScene()->GetFooterText());
    EXPECT_STREQ(GetParam().footer, driver.StartupScene()->GetFooterText()->GetText());
}

// In the last case base A must win although base B is named twice: once in an entry without a
// protocol and once in an entry with protocol 1.
const ListCase kListCases[] = {
    // The second entry for base A adds nothing, so pick 1 is base B.
    {"SameDnsTwice",
     "<serverflag>1</serverflag><data><protocol>0</protocol><dns>$A</dns><port>80</port></data>"
     "<data><protocol>0</protocol><dns>$A</dns><port>81</port></data>"
     "<data><protocol>0</protocol><dns>$B</dns><port>80</port></data>",
     1, 'B', "Glimmerfolk v1.0.6"},
    {"TestFooter", "<serverflag>0</serverflag><data><protocol>0</protocol><dns>$A</dns><port>80</port></data>", 0, 'A',
     "Glimmerfolk v1.0.6 test build 9180"},
    // Entries without protocol or dns are skipped; no port reads 0; no flag is the release footer.
    {"IncompleteEntries",
     "<data><dns>$B</dns><port>1</port></data><data><protocol>0</protocol></data>"
     "<data><protocol>1</protocol><dns>$B</dns></data><data><protocol>0</protocol><dns>$A</dns></data>",
     1, 'A', "Glimmerfolk v1.0.6"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ServerListDocuments, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// An answer that arrives but names no game server, an answer with an error status, and an answer
// that does not come in time.
enum class Breakage { NoGameServer, FailedList, SilentNotices };

struct BreakageCase {
    const char* name;
    Breakage breakage;
};

// Names the case in test output.
void PrintTo(const BreakageCase& value, std::ostream* out)
{
    *out << value.name;
}

class ServerListFailures : public ServerListNoticesTest, public ::testing::WithParamInterface<BreakageCase> {
  protected:
    // Breaks the content server's file; returns its path.
    const char* Break()
    {
        FakeReplyOptions refused;
        refused.status = 500;
        FakeReplyOptions silent;
        // Sixty seconds is far beyond the one-second limit set for this case, so the client gives
        // up long before the headers arrive.
        silent.headerDelayMs = 60000;
        switch (GetParam().breakage) {
        case Breakage::NoGameServer:
            // A complete entry of protocol 1 does not count as a game server, so the download
            // succeeds and the list is still of no use.
            servers.SetServerList(
                "<server><data><protocol>1</protocol><dns>socket</dns><port>9</port></data></server>");
            return StartupServers::kServerListPath;
        case Breakage::FailedList:
            servers.SetServerList("", refused);
            return StartupServers::kServerListPath;
        case Breakage::SilentNotices:
            // Shortens the wait for the notices; this has to happen before the start, which is why
            // the test breaks things first.
            port::Settings::Set("notices_timeout_seconds", "1");
            servers.SetNotices("{\"ret\":0}", silent);
            return StartupServers::kNoticesPath;
        }
        return "";
    }

    // Repairs both files whichever was broken, so the test needs no knowledge of its case.
    void Mend()
    {
        servers.SetServerList(testsupport::FakeServer::ConnectionTxt({servers.Server().GameBase()}, 1));
        servers.SetNotices("{\"ret\":0}");
    }
};

TEST_P(ServerListFailures, ShowTheConnectionErrorBoxWhoseOkFetchesAgain)
{
    const char* path = Break();
    driver.Start();
    // The larger limit leaves room for the timeout of the silent notices.
    ASSERT_TRUE(driver.RunUntil([] { return MessageBox().has_value(); }, 5000));
    const PopupListing box = *MessageBox();
    EXPECT_EQ(SampleGameData::kConnectionError, box.text);
    EXPECT_EQ(std::vector<int>{PopupWindow::kMessageButton}, box.ButtonIds());

    // Step and request count are taken with the box open and compared after thirty frames, so a
    // retry without the player's OK would show.
    const int step = driver.Step();
    const int fetched = Requests(path);
    driver.Frames(30);
    EXPECT_EQ(step, driver.Step()) << "nothing else happens while the box is open";
    EXPECT_EQ(fetched, Requests(path));
    EXPECT_EQ(0, Requests("/gs/patch_information_real.php"));

    // Repaired before the click, because OK fetches again and would otherwise meet the same
    // failure.
    Mend();
    ASSERT_TRUE(driver.ClickPopupButton(box.handle, PopupWindow::kMessageButton));
    ASSERT_TRUE(driver.RunUntil([this] { return LeftNotices(); }, 2000));
    // Exactly one more request: OK repeats the failed download once.
    EXPECT_EQ(fetched + 1, Requests(path));
    EXPECT_FALSE(MessageBox());
}

const BreakageCase kBreakageCases[] = {
    {"ListWithoutGameServer", Breakage::NoGameServer},
    {"ListDownloadFails", Breakage::FailedList},
    {"NoticesNeverAnswer", Breakage::SilentNotices},
};

INSTANTIATE_TEST_SUITE_P(Cases, ServerListFailures, ::testing::ValuesIn(kBreakageCases),
                         [](const ::testing::TestParamInfo<BreakageCase>& info) { return info.param.name; });

} // namespace
