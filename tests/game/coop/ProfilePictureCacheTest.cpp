/*
 * Exercises the profile picture cache against the loopback server on two paths: a job queue
 * stepped from the game loop, and a worker that goes through the users in one pass. Both put a
 * body into a cache folder and mark the record ready; loading then turns the cached file into a
 * texture. Tests prepare the records, served bodies and cached files before they request anything,
 * because a request looks at the disk at once. Queue tests then advance with Step, while worker
 * tests sign in first and wait for the pass to end.
 */
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/requests/ProfileImageJob.h"
#include "tests/game/coop/CoopTestBed.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/render/PngFixture.h"

#include <filesystem>
#include <vector>

namespace coop {
namespace {

using testsupport::FakeReplyOptions;

// Two states of a record are checked apart: m_bImageReady says that a file is in the cache,
// m_pImage that it was loaded as a texture. The first can be true while the second is null, as
// after an error page or a release.
class ProfilePictureCache : public CoopTestBed {
  protected:
    void SetUp() override
    {
        CoopTestBed::SetUp();
        // The folder name must stay spelled exactly as in CachedFile, or the tests would look for
        // files in another place.
        std::filesystem::create_directories(env.SaveFolder() + "/proflieimage");
    }

    static SocialManager* Social() { return SocialManager::GetInstance(); }
    static std::string Png()
    {
        // 4 x 4 pixels with 4 bytes each make the 64 bytes of pixel data.
        return testsupport::PngFixture::Encode(4, 4, testsupport::PngFixture::kRgba, std::vector<uint8_t>(64, 0xC0));
    }
    // A friend whose picture is served at "/pic/<name>" with those options.
    SocialUser* FriendWithPicture(int id, const std::string& name, const std::string& body,
                                  const FakeReplyOptions& options = {})
    {
        // The same name serves as the URL's last part and as the cache file name, so a test can
        // find both the request and the file by it. The id doubles as the friend's sequence
        // number.
        SocialUser* user = testsupport::SocialNetworkFixture::AddFriend(id, "Friend", id);
        user->m_pszImageUrl = server.BaseUrl() + "/pic/" + name;
        user->SetImageFile(name.c_str());
        server.ServeFile("/pic/" + name, body, options);
        return user;
    }
    std::string CachedFile(const std::string& name) const { return env.SaveFolder() + "/proflieimage/" + name; }
    // The queue's step on the game clock, with the transfer statuses delivered first.
    void Step()
    {
        env.RunMainTasks();
        env.Tick();
        Social()->UpdateProfileImageDownload();
    }
    bool StepUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] { Step(); });
    }
    // Signs the network in, starts a worker pass and plays frames until it has ended.
    void RunWorkerPass(const std::function<void()>& duringPass = {})
    {
        facebook.StartOpen("token");
        Social()->StartProfileImageDownload(true);
        ASSERT_TRUE(Social()->IsDownloadRunning());
        // An ASSERT that fails inside the callback returns from the callback only, so the worker
        // is still waited for.
        if (duringPass)
            duringPass();
        WaitForWorker();
    }
    void WaitForWorker()
    {
        // The wait is bounded at 40 seconds instead of the default. The last Step runs the
        // main-thread tasks once more after the worker has ended, before the caller checks any
        // record.
        ASSERT_TRUE(testsupport::ReplyPump::Until([] { return !Social()->IsProfileImageWorkerAlive(); },
                                                  [this] { Step(); }, 40));
        EXPECT_FALSE(Social()->IsDownloadRunning());
        Step();
    }
    // Counts requests that reached the server, whatever the answer, so a reply still held or a 503
    // counts too.
    int Fetches(const std::string& name) const
    {
        int fetches = 0;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            fetches += request.path == "/pic/" + name ? 1 : 0;
        return fetches;
    }
    // A job has a download once its transfer was started and keeps it after the end, so this
    // counts running and ended jobs that are still listed.
    static int Started()
    {
        int started = 0;
        for (int i = 0; i < Social()->GetProfileImageJobCount(); ++i)
            started += Social()->GetProfileImageJob(i)->download ? 1 : 0;
        return started;
    }

    testsupport::FacebookScript facebook;
};

TEST_F(ProfilePictureCache, FiveTransfersRunAtOnceAndTheSixthWaitsForOneToEnd)
{
    FakeReplyOptions held;
    held.held = true; // in flight while the first one ends
    std::vector<SocialUser*> users{FriendWithPicture(1, "1.png", Png())};
    // Only picture 1 is answered; 2 to 7 stay in flight once started, so a free place can come
    // from nothing but the first job.
    for (int id = 2; id <= 7; ++id)
        users.push_back(FriendWithPicture(id, std::to_string(id) + ".png", Png(), held));
    for (SocialUser* user : users)
        Social()->RequestProfileImage(user);
    Social()->RequestProfileImage(users[0]);
    ASSERT_EQ(7, Social()->GetProfileImageJobCount()) << "a record requested twice is queued once";
    Step();
    EXPECT_EQ(5, Started());
    ASSERT_TRUE(StepUntil([] { return Social()->GetProfileImageJob(0)->endTime > 0; }));
    Step();
    // One ended job plus five in flight (2 to 6) make six; the seventh still waits.
    EXPECT_EQ(6, Started());
    EXPECT_TRUE(users[0]->m_bImageReady);
    EXPECT_TRUE(std::filesystem::exists(CachedFile("1.png")));
    server.Stop();
}

// An empty body or a refused name leaves no file and no picture; a cached file is taken as it is.
TEST_F(ProfilePictureCache, OnlyAFinishedBodyBecomesAFile)
{
    SocialUser* empty = FriendWithPicture(1, "empty.png", "");
    SocialUser* refused = FriendWithPicture(2, "x.png", Png());
    // Replaces only the file name; the URL stays valid, so the refusal comes from the name, which
    // would climb out of the cache folder.
    refused->SetImageFile("../x.png");
    SocialUser* cached = FriendWithPicture(3, "cached.png", Png());
    testsupport::TestRoots::WriteFile(CachedFile("cached.png"), Png());
    for (SocialUser* user : {empty, refused, cached})
        Social()->RequestProfileImage(user);
    EXPECT_TRUE(cached->m_bImageReady);
    EXPECT_EQ(1, Social()->GetProfileImageJobCount()) << "the refused name and the cached file queue nothing";
    EXPECT_TRUE(env.Log().Contains("refused profile picture name"));
    ASSERT_TRUE(StepUntil([] { return Social()->GetProfileImageJob(0)->endTime > 0; }));
    EXPECT_FALSE(empty->m_bImageReady);
    EXPECT_FALSE(std::filesystem::exists(CachedFile("empty.png")));
    // Bounded by steps, not by real time: 200 steps must span the 3 seconds on the game clock, so
    // a tick has to last at least 15 ms.
    for (int i = 0; i < 200 && Social()->GetProfileImageJobCount() > 0; ++i)
        Step();
    EXPECT_EQ(0, Social()->GetProfileImageJobCount()) << "ended jobs go 3 seconds later";
}

TEST_F(ProfilePictureCache, AnErrorPageGivesNoTextureAndIsFetchedAgain)
{
    FakeReplyOptions unavailable;
    unavailable.status = 503;
    SocialUser* user = FriendWithPicture(1, "busy.png", "<html>try later</html>", unavailable);
    Social()->RequestProfileImage(user);
    // The 503 body is stored like a picture and marks the record ready; only loading it finds no
    // image, deletes the file and clears the flag.
    ASSERT_TRUE(StepUntil([user] { return user->m_bImageReady; }));
    Social()->LoadProfileImage(user);
    EXPECT_EQ(nullptr, user->m_pImage);
    EXPECT_FALSE(user->m_bImageReady);
    EXPECT_FALSE(std::filesystem::exists(CachedFile("busy.png")));
    // The ended job may still be listed, so the new one is counted relative to this number.
    const int jobs = Social()->GetProfileImageJobCount();
    Social()->RequestProfileImage(user);
    EXPECT_EQ(jobs + 1, Social()->GetProfileImageJobCount()) << "fetched again";
}

TEST_F(ProfilePictureCache, AStalledServerEndsTheJobAtTheLimitAndCancelsIt)
{
    FakeReplyOptions stalled;
    // Longer than the 20 second limit, so the job cannot end through an answer.
    stalled.headerDelayMs = 60000;
    SocialUser* user = FriendWithPicture(1, "stalled.png", Png(), stalled);
    Social()->RequestProfileImage(user);
    Step();
    const ProfileImageJob* job = Social()->GetProfileImageJob(0);
    const double start = job->startTime;
    // An endTime of 0 means still running. The loop stops at the step that ends the job, and ended
    // jobs stay listed for 3 seconds, so the pointer is still valid for the checks below.
    for (int frame = 0; frame < 1500 && job->endTime == 0; ++frame)
        Step();
    EXPECT_NEAR(20.0, job->endTime - start, 0.1);
    EXPECT_TRUE(job->download->ObjectCanBedeletedByOwner()) << "cancelled";
    EXPECT_FALSE(user->m_bImageReady);
    server.Stop();
}

TEST_F(ProfilePictureCache, ReleaseClearsEveryRecordSharingATexture)
{
    SocialUser* first = FriendWithPicture(1, "same.png", Png());
    SocialUser* second = FriendWithPicture(2, "same.png", Png());
    testsupport::TestRoots::WriteFile(CachedFile("same.png"), Png());
    // The own record joins the two friends on the same file. As it is already on disk, the request
    // marks each record ready at once and loading needs no Step in between.
    for (SocialUser* user : {first, second, me}) {
        user->m_pszImageUrl = server.BaseUrl() + "/pic/same.png";
        user->SetImageFile("same.png");
        Social()->RequestProfileImage(user);
        Social()->LoadProfileImage(user);
    }
    ASSERT_NE(nullptr, first->m_pImage);
    EXPECT_EQ(first->m_pImage, second->m_pImage);
    // A record that kept its pointer would refer to a released texture. The ready flag stays
    // because the file is still on disk and can be loaded again.
    Social()->ReleaseProfileImages();
    EXPECT_EQ(nullptr, first->m_pImage);
    EXPECT_EQ(nullptr, second->m_pImage);
    EXPECT_EQ(nullptr, me->m_pImage);
    EXPECT_TRUE(first->m_bImageReady) << "back to cached";
}

// The worker's pass: the own record, the friends and the friends who do not play; a
// cached file is taken as it is, an empty body gives nothing, an error page is fetched
// again by the next pass once loading it failed.
TEST_F(ProfilePictureCache, AWorkerPassFetchesWhatThePlayerAndFriendsMiss)
{
    // The own record comes from SetUp without a picture, so its URL, file name and served body are
    // set by hand; the invitee below needs the same.
    me->m_pszImageUrl = server.BaseUrl() + "/pic/me.png";
    me->SetImageFile("me.png");
    server.ServeFile("/pic/me.png", Png());
    SocialUser* fetched = FriendWithPicture(1, "friend.png", Png());
    SocialUser* cached = FriendWithPicture(2, "cached.png", Png());
    testsupport::TestRoots::WriteFile(CachedFile("cached.png"), Png());
    SocialUser* empty = FriendWithPicture(3, "empty.png", "");
    FakeReplyOptions unavailable;
    unavailable.status = 503;
    SocialUser* busy = FriendWithPicture(4, "busy.png", "<html>try later</html>", unavailable);
    SocialUser* invitee = testsupport::SocialNetworkFixture::AddInvitee(5, "Invitee");
    invitee->m_pszImageUrl = server.BaseUrl() + "/pic/invitee.png";
    invitee->SetImageFile("invitee.png");
    server.ServeFile("/pic/invitee.png", Png());

    RunWorkerPass();
    for (SocialUser* user : {me, fetched, cached, invitee, busy})
        EXPECT_TRUE(user->m_bImageReady) << user->m_szId;
    EXPECT_EQ(0, Fetches("cached.png"));
    EXPECT_TRUE(std::filesystem::exists(CachedFile("invitee.png")));
    EXPECT_FALSE(empty->m_bImageReady);
    EXPECT_FALSE(std::filesystem::exists(CachedFile("empty.png")));

    // Without this failed load the record would stay ready and the next pass would skip it, as it
    // skips friend.png, whose count stays at 1.
    Social()->LoadProfileImage(busy);
    EXPECT_FALSE(busy->m_bImageReady);
    RunWorkerPass();
    EXPECT_EQ(2, Fetches("busy.png")) << "the deleted error page is fetched again";
    EXPECT_EQ(1, Fetches("friend.png"));
}

TEST_F(ProfilePictureCache, AllPicturesCachedStartNoWorker)
{
    SocialUser* user = FriendWithPicture(1, "cached.png", Png());
    testsupport::TestRoots::WriteFile(CachedFile("cached.png"), Png());
    facebook.StartOpen("token");
    // Called directly because RunWorkerPass asserts that a download is running, which must not
    // happen here.
    Social()->StartProfileImageDownload(true);
    EXPECT_FALSE(Social()->IsDownloadRunning());
    EXPECT_FALSE(Social()->IsProfileImageWorkerAlive());
    EXPECT_TRUE(user->m_bImageReady);
    EXPECT_TRUE(server.Requests().empty());
}

// The stalled first picture is cancelled and nobody after it is fetched.
TEST_F(ProfilePictureCache, ClearingTheBusyFlagEndsThePassAfterTheCurrentUser)
{
    FakeReplyOptions held;
    held.held = true; // never answered here
    SocialUser* first = FriendWithPicture(1, "stalled.png", Png(), held);
    SocialUser* second = FriendWithPicture(2, "second.png", Png());
    RunWorkerPass([this] {
        // Waits until the request has arrived, so the flag is cleared while the worker is busy
        // with the first user and not before it began.
        ASSERT_TRUE(StepUntil([this] { return Fetches("stalled.png") == 1; }));
        Social()->ClearDownloadBusy();
    });
    EXPECT_FALSE(first->m_bImageReady);
    EXPECT_FALSE(second->m_bImageReady);
    EXPECT_EQ(0, Fetches("second.png"));
    server.Stop();
}

// The worker holds copies, not records: a log-out's deletion under it is harmless.
TEST_F(ProfilePictureCache, DeletingAllUsersDuringAPassIsHarmless)
{
    FakeReplyOptions held;
    held.held = true; // until the users are deleted
    for (int id = 1; id <= 4; ++id)
        FriendWithPicture(id, std::to_string(id) + ".png", Png(), held);
    RunWorkerPass([this] {
        ASSERT_TRUE(StepUntil([this] { return Fetches("1.png") == 1; }));
        // Deletes the own record too, so the fixture's me pointer must not be used after this. The
        // replies are released only afterwards, so the first body arrives when its record is
        // already gone.
        Social()->DeleteAllUsers();
        server.ReleaseHeld();
    });
    EXPECT_EQ(nullptr, Social()->GetMyUser());
    // Picture 4 belongs to the last friend added, so its request shows that the pass reached the
    // end of the list.
    EXPECT_EQ(1, Fetches("4.png")) << "the pass went on with its copies";
}

} // namespace
} // namespace coop
