/*
 * Runs a world map view against a fake server and checks where the holder of each stage comes
 * from: a saved ranking file while it is fresh, otherwise a server reply that is merged with the
 * friends and written back. The fixture registers the player and two friends before a view exists,
 * so lookups can be compared with the very pointers it kept. Files, settings and queued replies
 * have to be in place before Open, because the view acts on them from then on. After that the
 * tests advance frame by frame until the reply is handled, then inspect holders, popups, sent
 * requests and the file's contents.
 */
#include "game/stageselect/StageRankCache.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/stageselect/WorldMapView.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/StageMapTestBed.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/player/StageRankFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::StageMapTestBed;
using testsupport::StageRankContents;
using testsupport::StageRankFileWriter;
using testsupport::StageRankRecord;
using testsupport::XmlReply;

constexpr int kMe = StageMapTestBed::kUserSeq;
constexpr int kFriend = 7;
constexpr int kOtherFriend = 8;
// Never handed to AddUser, so a ranking row with this number matches no known user.
constexpr int kStranger = 99;
constexpr int kRankedWorld = 1;
constexpr const char* kScript = "worldstagerank";

// Both ids derive from the sequence number: 7 gives m_llId 1007 and the text id "1007", so
// different numbers give different users. Ownership passes to the own-user slot or to
// SocialManager, depending on the kind; the returned pointer is only borrowed.
SocialUser* AddUser(int kind, int seq)
{
    auto user = std::make_unique<SocialUser>();
    user->m_nKind = kind;
    user->m_llId = 1000 + seq;
    user->m_nSeq = seq;
    user->SetId(std::to_string(1000 + seq).c_str());
    // Taken before the move, since the unique_ptr is empty afterwards.
    SocialUser* added = user.get();
    if (kind == SocialUser::kOwnUser)
        testsupport::SetOwnSocialUser(std::move(user));
    else
        SocialManager::GetInstance()->AddOrMergeUser(std::move(user));
    return added;
}

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// reads as an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A row of the player's own scores names no user; the view has to supply that itself.
XmlReply::Fields Mine(int stage, int score)
{
    return {{"mystage", std::to_string(stage)}, {"myscore", std::to_string(score)}};
}

// A row of a stage's best score names its holder by sequence number, which need not belong to a
// friend.
XmlReply::Fields Best(int stage, int seq, int score)
{
    return {{"stage", std::to_string(stage)}, {"seq", std::to_string(seq)}, {"score", std::to_string(score)}};
}

// Shares its name with the game's class, which a test body therefore has to reach as
// ::StageRankCache.
class StageRankCache : public ::testing::Test {
  protected:
    void SetUp() override
    {
        bed.WriteGridMaps(2);
        bed.FinishWorld(0);
        // Covers stages 3 to 7, the ones whose holders the tests look up.
        for (int stage = 0; stage < 8; ++stage)
            StageMapTestBed::Progress(kRankedWorld, stage, 2, 1);
        me = AddUser(SocialUser::kOwnUser, kMe);
        pal = AddUser(SocialUser::kPlayingFriend, kFriend);
        otherPal = AddUser(SocialUser::kPlayingFriend, kOtherFriend);
    }

    std::string FilePath() const { return StageRankFileWriter::PathOf(Player()->GetSaveFolderPath(), kRankedWorld); }
    double Now() { return bed.Env().Now(); }

    // Expects the ranking file and the server's replies to be prepared already; a second call
    // would replace the view.
    void Open()
    {
        Player()->SetCurrentMode(0);
        view = std::make_unique<WorldMapView>();
        view->Init(kRankedWorld);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // The environment goes first, so the view's update sees what that frame brought in.
    void Frame()
    {
        bed.Env().Frame();
        view->Update();
    }
    // Frames until the view handled the ranking reply (its file written or its toast shown).
    bool UntilHandled()
    {

        // The comma expression runs three more frames, only after the wait succeeded, to let the
        // view act on the finished transfer, and then yields true. A wait that gives up returns
        // false without them.
        return testsupport::ReplyPump::Until(
                   [this] {
                       // Both halves are needed: before the request leaves, nothing is running
                       // either, and a finished save request alone leaves the ranking count at 0.
                       // A second ranking request would make the count 2 and the wait fail.
                       return bed.RequestsOf(kScript).size() == 1 && !RXHttp::GetInstance()->IsTransferRunning();
                   },
                   [this] { Frame(); }) &&
               (Frames(3), true);
    }
    SocialUser* Holder(int stage, int* score) const { return view->FindStageRank(stage, score); }
    static std::vector<PopupListing> Toasts()
    {
        std::vector<PopupListing> found;
        for (const PopupListing& popup : PopupInspector::List()) {
            if (popup.type == 19)
                found.push_back(popup);
        }
        return found;
    }

    // Declared before the view, so it is destroyed after it and outlives everything the view may
    // use. These tests compare no pixels, hence the unread mode.
    StageMapTestBed bed{2, StageMapTestBed::Pixels::Unread};
    std::unique_ptr<WorldMapView> view;
    SocialUser* me = nullptr;
    SocialUser* pal = nullptr;
    SocialUser* otherPal = nullptr;
};

// A fresh file stands for the server: nothing is sent and its entries pick the holders,
// the later of two entries of one stage deciding.
TEST_F(StageRankCache, AFreshFileIsUsedWithoutAskingTheServer)
{
    // Stage 3 sets a friend's 500 against an own 400, and stage 6 has two friends, where the later
    // entry with 200 replaces the 100. The player also appears among the friend entries, for stage
    // 4. No expectation looks up stage 45; the view merely has to cope with it.
    StageRankFileWriter()
        .SavedTime(Now() - 10)
        .Friend(kFriend, 3, 500)
        .Friend(kMe, 4, 900)
        .Friend(kFriend, 6, 100)
        .Friend(kOtherFriend, 6, 200)
        .Friend(kFriend, 45, 50)
        .Own(-1, 5, 300)
        .Own(-1, 3, 400)
        .Write(Player()->GetSaveFolderPath(), kRankedWorld);
    Open();
    // Gives the view ample chance to send something, so that the empty request lists mean
    // something.
    Frames(30);
    EXPECT_TRUE(bed.RequestsOf(kScript).empty());
    EXPECT_TRUE(bed.Server().Requests().empty());
    int score = 0;
    EXPECT_EQ(pal, Holder(3, &score)) << "an own score below the friend's";
    EXPECT_EQ(500, score);
    EXPECT_EQ(me, Holder(4, &score));
    EXPECT_EQ(900, score);
    EXPECT_EQ(me, Holder(5, &score)) << "own entries carry -1 as user id";
    EXPECT_EQ(300, score);
    EXPECT_EQ(otherPal, Holder(6, &score));
    EXPECT_EQ(200, score);
    // A stage without a holder also resets the score: the 200 left from the lookup before has to
    // become 0.
    EXPECT_EQ(nullptr, Holder(7, &score));
    EXPECT_EQ(0, score);
}

TEST_F(StageRankCache, AnExpiredFileAsksTheServerWithTheWholeEmail)
{
    // With a refresh span of 0, a file saved one second ago is already out of date.
    Player()->SetStageRankRefresh(0);
    // Sent unescaped, this address would split at the ampersand into the email "a" and an extra
    // parameter x, which is why the last check looks for x.
    Player()->SetEmail("a&x=1");
    StageRankFileWriter()
        .SavedTime(Now() - 1)
        .Friend(kFriend, 3, 500)
        .Write(Player()->GetSaveFolderPath(), kRankedWorld);
    bed.Server().QueueReply(kScript, XmlReply().Int("ret", 1));
    Open();
    ASSERT_TRUE(UntilHandled());
    const std::vector<testsupport::FakeRequestRecord> requests = bed.RequestsOf(kScript);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("/gs/worldstagerank.php", requests[0].path);
    EXPECT_EQ("42", requests[0].params.at("seq"));
    EXPECT_EQ("a&x=1", requests[0].params.at("email"));
    EXPECT_EQ("1", requests[0].params.at("world"));
    EXPECT_EQ(0u, requests[0].params.count("x"));
}

// The reply's own scores win ties against friends; a holder who is no friend is the player,
// keeping the score the marker had. The file is then written in its layout.
TEST_F(StageRankCache, TheReplyIsMergedAndWrittenInTheLayout)
{
    // Stage 3 is a tie at 500 that goes to the player, stage 4 belongs to a stranger and stage 5
    // to a friend. The own row without a stage number has to be dropped rather than read as stage
    // 0.
    bed.Server().QueueReply(kScript, XmlReply()
                                         .Int("ret", 1)
                                         .Row("rankmydata", Mine(3, 500))
                                         .Row("rankmydata", {{"mystage", ""}, {"myscore", "10"}})
                                         .Row("rankdata", Best(3, kFriend, 500))
                                         .Row("rankdata", Best(4, kStranger, 800))
                                         .Row("rankdata", Best(5, kOtherFriend, 700)));
    Open();
    ASSERT_TRUE(UntilHandled());
    int score = -1;
    EXPECT_EQ(me, Holder(3, &score));
    EXPECT_EQ(500, score);
    EXPECT_EQ(me, Holder(4, &score));
    EXPECT_EQ(0, score) << "the score the marker had before";
    EXPECT_EQ(otherPal, Holder(5, &score));
    EXPECT_EQ(700, score);

    StageRankContents file;
    ASSERT_TRUE(StageRankFileWriter::Read(FilePath(), &file));
    EXPECT_NEAR(Now(), file.savedTime, 1.0);
    // The file keeps the rows as the server sent them: the friend's tied 500 and the stranger's
    // 800 are stored, although the lookups above name the player for both stages.
    EXPECT_EQ((std::vector<StageRankRecord>{{kFriend, 3, 500}, {kStranger, 4, 800}, {kOtherFriend, 5, 700}}),
              file.friends);
    // The reply's own row had no user; on writing it gets the player's sequence number.
    EXPECT_EQ((std::vector<StageRankRecord>{{kMe, 3, 500}}), file.own) << "an empty stage is skipped";

    struct stat folder = {};
    struct stat written = {};
    ASSERT_EQ(0, ::stat((std::string(Player()->GetSaveFolderPath()) + "/stagerank").c_str(), &folder));
    ASSERT_EQ(0, ::stat(FilePath().c_str(), &written));
    // The mask drops the file type bits, leaving the permissions: access for the owner alone.
    EXPECT_EQ(0700u, folder.st_mode & 0777);
    EXPECT_EQ(0600u, written.st_mode & 0777);
}

TEST_F(StageRankCache, AFailedTransferShowsTheToastAndKeepsTheFile)
{
    StageRankFileWriter stale;
    // Twice the refresh span old, so the view has to ask whatever the rounding.
    stale.SavedTime(Now() - 2 * StageMapTestBed::kRefreshSeconds).Friend(kFriend, 3, 500);
    stale.Write(Player()->GetSaveFolderPath(), kRankedWorld);
    const std::string before = ReadBytes(FilePath());
    testsupport::FakeReplyOptions failed;
    // The connection breaks after ten bytes, so the queued row never arrives complete.
    failed.resetAfterBytes = 10;
    bed.Server().QueueReply(kScript, XmlReply().Row("rankdata", Best(4, kFriend, 1)), failed);
    Open();
    ASSERT_TRUE(UntilHandled());
    const std::vector<PopupListing> toasts = Toasts();
    ASSERT_EQ(1u, toasts.size());
    EXPECT_EQ("The server did not answer.", toasts[0].text);
    // Compared byte for byte, which would also reveal a rewrite that changed nothing but the saved
    // time.
    EXPECT_EQ(before, ReadBytes(FilePath()));
    Frames(30);
    EXPECT_EQ(1u, bed.RequestsOf(kScript).size()) << "the view does not ask again";
}

TEST_F(StageRankCache, APendingSaveGoesFirst)
{
    // Leaves a save waiting, which has to reach the server before the ranking request does.
    Player()->SaveDataFile();
    bed.Server().QueueReply("save_data", testsupport::SaveDataExpectation::SaveDataReply(1));
    // This reply has no "ret" field, yet its row still has to be used.
    bed.Server().QueueReply(kScript, XmlReply().Row("rankdata", Best(3, kFriend, 500)));
    Open();
    ASSERT_TRUE(UntilHandled());
    std::vector<std::string> scripts;
    for (const testsupport::FakeRequestRecord& request : bed.Server().Requests())
        scripts.push_back(request.script);
    EXPECT_EQ((std::vector<std::string>{"save_data", kScript}), scripts);
    int score = 0;
    EXPECT_EQ(pal, Holder(3, &score));
}

// A file whose size does not match its counts reads as missing, so the server is asked.
TEST_F(StageRankCache, ADamagedFileCountsAsMissing)
{
    struct Case {
        const char* name;
        int declaredFriends;
        size_t cut;
    };
    // Two friend entries and one own entry are written each time. The first two cases falsify the
    // friend count and leave the length alone; the last two declare the true count of 2 and
    // shorten the file, where a cut of 0 means none.
    const Case cases[] = {
        {"more friends declared than written", 5, 0},
        {"a negative count", -1, 0},
        {"cut inside a record", 2, 30},
        {"cut inside the time", 2, 4},
    };
    for (const Case& c : cases) {
        StageRankFileWriter damaged;
        // Saved only ten seconds ago, so age cannot be the reason for the refusal.
        damaged.SavedTime(Now() - 10).Friend(kFriend, 3, 500).Friend(kFriend, 4, 600).Own(kMe, 3, 1);
        damaged.SetDeclaredFriendCount(c.declaredFriends);
        if (c.cut)
            damaged.TruncateAt(c.cut);
        damaged.Write(Player()->GetSaveFolderPath(), kRankedWorld);
        ::StageRankCache cache;
        EXPECT_FALSE(cache.Read(kRankedWorld)) << c.name;
        // A refused file may leave no half-read entries behind.
        EXPECT_TRUE(cache.friends.empty() && cache.own.empty()) << c.name;
    }
    bed.Server().QueueReply(kScript, XmlReply().Int("ret", 1));
    Open();
    ASSERT_TRUE(UntilHandled()) << "the last damaged file made the view ask";
}

} // namespace
