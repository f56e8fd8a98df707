/*
 * Drives the start-up scene against a fake game server and checks what it does with the
 * patch-information reply: the request key, the archive URLs, the server notice and the
 * first-launch language choice. A test sets its reply and player options first, then starts the
 * scene and runs frames until the reply has been handled. It then inspects the step, the open
 * popup or the recorded requests. UserDataManager and the other singletons are shared with the
 * scene, so tests use them both to set up a case and to read its outcome.
 */
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/startup/SceneUpdate.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/UiScript.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::FakeRequestRecord;
using testsupport::GameServerFake;
using testsupport::MinimumGameData;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::StartupDriver;
using testsupport::StartupServers;
using testsupport::XmlReply;

// A limit in frames for each wait, ten seconds at 60 frames a second, so a step that is never
// reached fails the test instead of hanging it.
constexpr int kPatchInfoFrames = 600;
constexpr const char* kPatchScript = "patch_information_real";

class PatchInfo : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // With a language already chosen the language popup stays away; StartFirstLaunch turns
        // this off again for the tests that need it.
        UserDataManager::GetInstance()->SetLanguageChosen(true);
        // Without archives the decision goes straight on to the tables already in place.
        servers.ListArchives({});
        std::string error;
        ASSERT_TRUE(MinimumGameData().WriteInto(driver.SaveFolder(), &error)) << error;
    }

    // Versions 1, 1, 1 and this archive list.
    static XmlReply ListingReply(const char* list)
    {
        return XmlReply().Int("patch_flag0", 1).Int("patch_flag1", 1).Int("patch_flag2", 1).Text("patchurl_list", list);
    }

    void AnswerPatchInformation(const XmlReply& reply)
    {
        // The reply is captured by value, since the server calls the handler long after this
        // method has returned, and once for each request.
        servers.Server().AnswerAlways(kPatchScript, [reply](const FakeRequestRecord&) { return reply; });
    }

    // Starts the scene and runs until the patch-information reply has been handled.
    void StartUntilPatchInformationHandled()
    {
        driver.Start();
        // Reaching the wait step comes first: before that the step also differs from
        // kStepPatchInfoWait, so the second wait would end at once. Handling shows either as a
        // step change or as a dialog that keeps the scene waiting.
        ASSERT_TRUE(driver.RunUntilStep(SceneUpdate::kStepPatchInfoWait, kPatchInfoFrames));
        ASSERT_TRUE(driver.RunUntil([this] { return driver.Step() != SceneUpdate::kStepPatchInfoWait || Dialog(); },
                                    kPatchInfoFrames));
    }

    // The newest message box or language popup.
    std::optional<PopupListing> Dialog() const
    {
        // Each match replaces the one before, so the last one listed is returned, and nothing when
        // neither type is open.
        std::optional<PopupListing> found;
        for (const PopupListing& popup : PopupInspector::List())
            if (popup.type == kPopupMessageBox || popup.type == kPopupLanguage)
                found = popup;
        return found;
    }

    // Returns copies in the order the server recorded them, so back() is the latest request and
    // the size tells how many were sent.
    std::vector<FakeRequestRecord> RequestsOf(const std::string& script) const
    {
        std::vector<FakeRequestRecord> found;
        for (const FakeRequestRecord& request : servers.Server().Requests())
            if (request.script == script)
                found.push_back(request);
        return found;
    }

    // No language chosen yet: the language popup.
    std::optional<PopupListing> StartFirstLaunch()
    {
        // This has to precede the start, because it undoes the choice made in SetUp.
        UserDataManager::GetInstance()->SetLanguageChosen(false);
        StartUntilPatchInformationHandled();
        return Dialog();
    }

    void ExpectUrls(const char* list, const std::vector<std::string>& urls)
    {
        // The language is set before the start because the URLs are localised with it while the
        // reply is handled.
        UserDataManager::GetInstance()->GetOptions()->languageIndex = 6;
        AnswerPatchInformation(ListingReply(list));
        StartUntilPatchInformationHandled();
        EXPECT_EQ(urls, driver.StartupScene()->GetPatchUrls());
    }

    // One notice and the expected outcome of one click. An empty link means that the reply carries
    // no noticeurl at all, and buttons lists the expected ids in order.
    struct NoticeCase {
        const char* link;
        int forced;
        std::vector<int> buttons;
        int click;
        // After the click: the link handed to the browser, and whether patching went on.
        bool handedOff;
        bool patches;
    };

    void ExpectNotice(const NoticeCase& notice)
    {
        XmlReply reply =
            GameServerFake::PatchInformationReply({}).Int("noticetype", 1).Int("noticeforced", notice.forced);
        // The notice holds one text per language, separated by a bar; these tests leave the
        // language at its default, so the box must show only the first piece.
        reply.Text("notice", "Maintenance tonight|Wartung heute Nacht");
        if (notice.link[0])
            reply.Text("noticeurl", notice.link);
        AnswerPatchInformation(reply);
        // Created before the scene runs, so that it is in place to record a link handed to the
        // browser.
        testsupport::UiScript ui;
        StartUntilPatchInformationHandled();

        const std::optional<PopupListing> box = Dialog();
        ASSERT_TRUE(box);
        EXPECT_EQ("Maintenance tonight", box->text);
        EXPECT_EQ(notice.buttons, box->ButtonIds());
        ASSERT_TRUE(driver.ClickPopupButton(box->handle, notice.click));
        // A few frames let the click be processed before its effects are checked.
        driver.Frames(3);
        EXPECT_FALSE(Dialog());
        EXPECT_EQ(notice.handedOff ? 1u : 0u, ui.HandOffs().size());
        if (notice.handedOff) {
            EXPECT_EQ(notice.link, ui.HandOffs()[0].url);
        }
        // Leaving the wait step is the sign that patching went on; after a forced notice the scene
        // must still be in it although the box has closed.
        EXPECT_EQ(notice.patches, driver.Step() != SceneUpdate::kStepPatchInfoWait);
    }

    // The order of these two members matters: servers is built from a path that driver provides,
    // so driver has to be constructed first, and it is destroyed last.
    StartupDriver driver;
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

// The server's key serves every later exchange; patch information itself always goes out
// with the built-in key (the fake deciphers it with that key only).
TEST_F(PatchInfo, RequestZeroUsesTheBuiltInKeyAfterAServerKeyWasInstalled)
{
    const std::string serverKey = "k2-server-key";
    AnswerPatchInformation(GameServerFake::PatchInformationReply({}).Text("vtekey", serverKey));
    // The fake needs the same key that its reply hands out, or it could not decipher the log-in
    // request that follows.
    servers.Server().SetKey(serverKey);
    StartUntilPatchInformationHandled();
    EXPECT_STREQ(serverKey.c_str(), RequestCipher::GetInstance()->GetKey());

    driver.StartupScene()->SendHttp_LoginKakao();
    ASSERT_TRUE(driver.RunUntil([this] { return !RequestsOf("login_kakao").empty(); }, kPatchInfoFrames));
    // An empty decodeError means that the fake could decipher the request with the key it
    // expected.
    EXPECT_EQ("", RequestsOf("login_kakao").back().decodeError) << "the next request uses the server's key";

    driver.StartupScene()->RequestPatchInfo();
    // Start-up sent the first patch-information request, so the second is the one made after the
    // server's key was installed.
    ASSERT_TRUE(driver.RunUntil([this] { return RequestsOf(kPatchScript).size() == 2; }, kPatchInfoFrames));
    EXPECT_EQ("", RequestsOf(kPatchScript).back().decodeError);
    EXPECT_EQ("-1", RequestsOf(kPatchScript).back().params["version"]);
    EXPECT_EQ("30", RequestsOf(kPatchScript).back().params["CarrierID"]);
    EXPECT_EQ("v1.0.6", RequestsOf(kPatchScript).back().params["AppVersion"]);
}

// Language 6 ("de"): "attach" archives get the code before the extension of their last
// path segment.
TEST_F(PatchInfo, TwoCommasInARowGiveNoEmptyUrl)
{
    // The trailing comma is covered too: it must not add an empty URL at the end of the list.
    ExpectUrls("http://cdn/t1.zip,,http://cdn/t2.zip,", {"http://cdn/t1.zip", "http://cdn/t2.zip"});
}

TEST_F(PatchInfo, AnAttachArchiveGetsTheLanguageCode)
{
    ExpectUrls("http://cdn/patch/attach_1.zip,http://cdn/patch/table_1.zip",
               {"http://cdn/patch/attach_1_de.zip", "http://cdn/patch/table_1.zip"});
}

TEST_F(PatchInfo, TheHostAndTheQueryKeepTheirDots)
{
    // Only the last dot of the file name counts, so attach.v2.zip becomes attach.v2_de.zip. The
    // "attach" and the dots in the host, and the dots after the question mark, must not draw the
    // code to themselves.
    ExpectUrls("http://cdn.attach.example/p/attach.v2.zip?v=1.2#a.b",
               {"http://cdn.attach.example/p/attach.v2_de.zip?v=1.2#a.b"});
}

TEST_F(PatchInfo, ASegmentWithoutADotStaysUnchanged)
{
    // The path has "attach" but its last segment has no extension; the dot in v=1.2 belongs to the
    // query and must not be taken for one.
    ExpectUrls("http://cdn.example/attach/rrrrrr?v=1.2", {"http://cdn.example/attach/rrrrrr?v=1.2"});
}

// The server notice's buttons decide whether patching goes on.
TEST_F(PatchInfo, ANoticeWithoutLinkShowsOnlyOk)
{
    ExpectNotice({"", 0, {11}, 11, false, true});
}

TEST_F(PatchInfo, ANoticeLinkIsOpenedByOk)
{
    // Button 11 both opens the link and lets patching continue.
    ExpectNotice({"https://example.com/notice", 0, {11, 104}, 11, true, true});
}

TEST_F(PatchInfo, ANoticeClosedSkipsItsLink)
{
    // Button 104 closes the box without a hand-off, and patching continues all the same.
    ExpectNotice({"https://example.com/notice", 0, {11, 104}, 104, false, true});
}

TEST_F(PatchInfo, AForcedNoticeOpensItsLinkAndStopsStartUp)
{
    // Forcing removes button 104, so the one way out of the box opens the link, and the scene
    // stays in the wait step.
    ExpectNotice({"https://example.com/notice", 1, {11}, 11, true, false});
}

TEST_F(PatchInfo, FirstLaunchAsksWithoutACloseButtonAndTheCurrentLanguageGoesOn)
{
    const std::optional<PopupListing> popup = StartFirstLaunch();
    ASSERT_TRUE(popup);
    EXPECT_EQ(kPopupLanguage, popup->type);
    // Comparing the whole list also proves that there is no close button among the choices.
    EXPECT_EQ((std::vector<int>{52, 127, 129, 131}), popup->ButtonIds());
    EXPECT_EQ(SceneUpdate::kStepPatchInfoWait, driver.Step()) << "patching waits for the choice";
    // Two seconds of waiting at 60 frames a second fetch nothing again.
    driver.Frames(120);
    EXPECT_EQ(1, servers.CountRequests(StartupServers::kServerListPath)) << "the server list once per start-up";
    EXPECT_EQ(1, servers.CountRequests(StartupServers::kNoticesPath));

    // Button 52 stands for the language already in use, so the scene moves on to the tables
    // without a restart.
    ASSERT_TRUE(driver.ClickPopupButton(popup->handle, 52));
    driver.Frame();
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(SceneUpdate::kStepTables, driver.Step());
    EXPECT_EQ(1, driver.EngineSceneId()) << "no restart";
    // Initialising again drops the state in memory, so the flag read next has to come from the
    // saved data.
    UserDataManager::Initialize();
    EXPECT_TRUE(UserDataManager::GetInstance()->IsLanguageChosen()) << "the choice was saved";
}

TEST_F(PatchInfo, AnotherLanguageRestartsTheGameInIt)
{
    const std::optional<PopupListing> popup = StartFirstLaunch();
    ASSERT_TRUE(popup);
    // Set beforehand so that the last check means something: the flag can only be false there if
    // the restart cleared it.
    SocialManager::GetInstance()->SetLoginReady(true);
    // Button 131 selects language 6, which differs from the current one and so leads to a restart.
    ASSERT_TRUE(driver.ClickPopupButton(popup->handle, 131));
    driver.Frames(2);
    EXPECT_EQ(0, driver.EngineSceneId()) << "back to the first engine scene";
    EXPECT_EQ(6, UserDataManager::GetInstance()->GetOptions()->languageIndex);
    EXPECT_TRUE(UserDataManager::GetInstance()->IsLanguageChosen());
    EXPECT_FALSE(SocialManager::GetInstance()->IsLoginReady()) << "the guest start is forgotten";
}

// A popup that the failure watch closed is asked for again.
TEST_F(PatchInfo, ALanguagePopupClosedByOthersComesBack)
{
    ASSERT_TRUE(StartFirstLaunch());
    // This closes the popup without any button press, so no language has been chosen and the scene
    // must ask again by the next frame.
    PopupManager::GetInstance()->CloseAll();
    driver.Frame();
    const std::optional<PopupListing> again = Dialog();
    ASSERT_TRUE(again);
    EXPECT_EQ(kPopupLanguage, again->type);
}

} // namespace
