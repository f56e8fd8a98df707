// The Kakao message history: the resend gate and its order, recording and removal of
// sends, expiry, and the "MessageHistory.dat" file with its versions, a lying count and
// damaged bytes.

#include "game/social/bridges/VtKakaoMessage.h"
#include "game/social/bridges/VtKakaoMessageHistory.h"
#include "game/social/bridges/VtKakaoUserInfo.h"
#include "port/core/Clock.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/player/KakaoFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::KakaoFiles;
using testsupport::KakaoHistoryImage;

// Runs a VtKakaoMessageHistory against a scripted clock and a file in the test's own home.
// Record_Add updates the object and writes the file, which KakaoFiles reads back or a second
// object loads. The limits given to TimeLimitToResend_Set live only in the object, so a new or
// reloaded history has its records but no limits until they are set again. The gate, expiry and
// undefined-type tests build on that split, and a type needs its limit before a record of it can
// be added.
constexpr int kType = 2;
constexpr double kLimit = 60.0;
constexpr double kSentAt = 1000.0;

VtKakaoUserInfo User(const char* id)
{
    VtKakaoUserInfo user;
    user.UserID_Set(id);
    user.Nickname_Set("Ann");
    return user;
}

VtKakaoMessage MessageTo(const char* id, int type, double time)
{
    VtKakaoMessage message;
    message.Receiver_Set(User(id));
    message.TypeAndText_Set(type, "hello");
    message.Time_Set(time);
    return message;
}

class KakaoHistory : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // The lambda reads now on each call, so a test moves time by assigning the member. It also
        // holds this, which is why TearDown puts an empty source in its place.
        port::Clock::SetRealTimeSource([this] { return now; });
    }
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    double now = kSentAt;
};

TEST_F(KakaoHistory, TheGateAnswersInItsOrder)
{
    struct Case {
        const char* name;
        bool pending;
        bool registered;
        const char* receiver;
        double at;
        int expected;
    };
    // The pending row is 1000 s past its send, well beyond the 60 s limit, so only the send in
    // flight can hold it back. The third row shows that a missing record is answered before an
    // undefined type. The last two fix the edge: an age of 59.5 is refused, an age of 60 is not.
    const Case cases[] = {
        {"a send in flight", true, true, "11", kSentAt + 1000, VtKakaoMessageHistory::kPending},
        {"no record", false, true, "22", kSentAt, VtKakaoMessageHistory::kSendable},
        {"no record of an undefined type", false, false, "22", kSentAt, VtKakaoMessageHistory::kSendable},
        {"a record of an undefined type", false, false, "11", kSentAt + 1000, VtKakaoMessageHistory::kUndefinedType},
        {"inside the limit", false, true, "11", kSentAt + kLimit - 0.5, VtKakaoMessageHistory::kTimeLimit},
        {"at exactly the limit", false, true, "11", kSentAt + kLimit, VtKakaoMessageHistory::kSendable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(KakaoFiles::HistoryPath());
        VtKakaoMessageHistory history;
        history.TimeLimitToResend_Set(kType, kLimit);
        const VtKakaoMessage sent = MessageTo("11", kType, kSentAt);
        history.Record_Add(sent);
        if (c.pending)
            history.Pending_Set(&sent);
        // Reload reads the record back from the file but leaves the type without a limit, which is
        // how a row gets a record of an undefined type.
        if (!c.registered)
            history.Reload();
        now = c.at;
        EXPECT_EQ(c.expected, history.CanSend(User(c.receiver), kType));
        // The message carries time 0, so an equal answer shows that the gate measures from the
        // clock and not from the message's own time.
        EXPECT_EQ(c.expected, history.CanSendMessage(MessageTo(c.receiver, kType, 0)));
        EXPECT_EQ(c.expected == VtKakaoMessageHistory::kSendable, history.IsSendable(User(c.receiver), kType));
        now = kSentAt;
    }
}

TEST_F(KakaoHistory, ASendReplacesTheReceiversRecordAndAFailedOneIsRemoved)
{
    VtKakaoMessageHistory history;
    history.TimeLimitToResend_Set(kType, 10.0);
    history.TimeLimitToResend_Set(kType, kLimit);
    EXPECT_DOUBLE_EQ(kLimit, history.TimeLimitToResend_Get(kType));
    history.Record_Add(MessageTo("11", kType, kSentAt));
    now = kSentAt + 10;
    // Ten seconds is inside the 60 s limit, yet the record moves to 1010: Record_Add does not ask
    // the gate, that is the caller's part.
    history.Record_Add(MessageTo("11", kType, now));
    EXPECT_DOUBLE_EQ(kSentAt + 10, history.LastSendTime_Get(User("11"), kType));
    ASSERT_TRUE(KakaoFiles::ReadHistory());
    EXPECT_EQ(1, KakaoFiles::ReadHistory()->count);

    const VtKakaoMessage failed = MessageTo("33", kType, now);
    history.Pending_Set(&failed);
    history.Record_Add(failed);
    // Pending_Remove takes no argument and finds the record through the pending message, so it has
    // to run before null clears that message. With the message still set, CanSend would answer
    // kPending.
    history.Pending_Remove();
    history.Pending_Set(nullptr);
    EXPECT_EQ(0.0, history.LastSendTime_Get(User("33"), kType));
    EXPECT_EQ(VtKakaoMessageHistory::kSendable, history.CanSend(User("33"), kType));
    EXPECT_DOUBLE_EQ(kSentAt + 10, history.LastSendTime_Get(User("11"), kType));
}

TEST_F(KakaoHistory, AnUndefinedTypeIsLoggedAndNeverRecorded)
{
    testsupport::LogCapture log;
    VtKakaoMessageHistory history;
    EXPECT_EQ(-1.0, history.TimeLimitToResend_Get(7));
    history.Record_Add(MessageTo("11", 7, kSentAt));

    EXPECT_EQ(0.0, history.LastSendTime_Get(User("11"), 7));
    EXPECT_EQ(VtKakaoMessageHistory::kSendable, history.CanSend(User("11"), 7));
    EXPECT_EQ(2u, log.Count("messageTypeDefinedByUser( 7 ) is not defined. Call "
                            "VtKakao::GetInstance()->MessageType_Add()"));
    EXPECT_FALSE(std::filesystem::exists(KakaoFiles::HistoryPath()));
}

TEST_F(KakaoHistory, ExpiryDropsRecordsPastTheirLimitAndOfTypesNoLongerDefined)
{
    {
        VtKakaoMessageHistory history;
        history.TimeLimitToResend_Set(1, 60.0);
        history.TimeLimitToResend_Set(2, 3600.0);
        history.Record_Add(MessageTo("11", 1, kSentAt));
        history.Record_Add(MessageTo("11", 2, kSentAt));
    }
    // This object defines type 1 only. At 1060 the type 1 record is exactly 60 s old and goes. The
    // type 2 record is far from its 3600 s, but that limit was known only to the first object, so
    // it goes too.
    VtKakaoMessageHistory history;
    history.TimeLimitToResend_Set(1, 60.0);
    now = kSentAt + 60;
    history.Expired_Remove();
    EXPECT_EQ(0.0, history.LastSendTime_Get(User("11"), 1));
    EXPECT_EQ(0.0, history.LastSendTime_Get(User("11"), 2));
}

TEST_F(KakaoHistory, SavedRecordsComeBackNewestFirstFromAPrivateFile)
{
    {
        VtKakaoMessageHistory history;
        history.TimeLimitToResend_Set(0, 86400.0);
        // This id is odd and above 2^53, so passing it through a 32-bit integer or a double on the
        // way to the file and back would change it.
        history.Record_Add(MessageTo("12345678901234567", 0, kSentAt));
        history.Record_Add(MessageTo("42", 0, kSentAt + 5));
    }
    const std::optional<KakaoHistoryImage> image = KakaoFiles::ReadHistory();
    ASSERT_TRUE(image);
    EXPECT_EQ(2, image->version);
    EXPECT_EQ(2, image->count);
    ASSERT_EQ(2u, image->records.size());
    EXPECT_EQ(42, image->records[0].receiverId);
    EXPECT_EQ(12345678901234567LL, image->records[1].receiverId);
    EXPECT_DOUBLE_EQ(kSentAt, image->records[1].time);
    EXPECT_EQ(0600, KakaoFiles::Mode(KakaoFiles::HistoryPath()));
    EXPECT_EQ(0700, KakaoFiles::Mode(std::filesystem::path(KakaoFiles::HistoryPath()).parent_path()));

    VtKakaoMessageHistory reloaded;
    EXPECT_DOUBLE_EQ(kSentAt + 5, reloaded.LastSendTime_Get(User("42"), 0));
    EXPECT_DOUBLE_EQ(kSentAt, reloaded.LastSendTime_Get(User("12345678901234567"), 0));
}

TEST_F(KakaoHistory, AVersionOneFileIsDeletedAndTheHistoryStartsEmpty)
{
    KakaoFiles::WriteHistory({1, 1, {{11, 0, kSentAt}}});
    VtKakaoMessageHistory history;
    EXPECT_EQ(0.0, history.LastSendTime_Get(User("11"), 0));
    EXPECT_FALSE(std::filesystem::exists(KakaoFiles::HistoryPath()));
}

TEST_F(KakaoHistory, BadFilesReadWhatIsThereWithOneLineAndStayOnDisk)
{
    struct Case {
        const char* name;
        bool damaged;
        int32_t count;
        double expectedTime;
        size_t lines;
    };
    // The count is not taken at its word: 1000 still gives the one record present, with a log
    // line, while -3 gives no record and no line.
    const Case cases[] = {
        {"a count promising more than the file holds", false, 1000, kSentAt, 1},
        {"a negative count", false, -3, 0.0, 0},
        {"a damaged packed image", true, 1, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.damaged)
            KakaoFiles::WriteHistoryBytes(std::string(40, '\x7f'));
        else
            KakaoFiles::WriteHistory({2, c.count, {{11, 0, kSentAt}}});
        testsupport::LogCapture log;
        VtKakaoMessageHistory history;
        EXPECT_DOUBLE_EQ(c.expectedTime, history.LastSendTime_Get(User("11"), 0));
        EXPECT_EQ(c.lines, log.Count());
        // Unlike a version 1 file, one that reads badly is kept.
        EXPECT_TRUE(std::filesystem::exists(KakaoFiles::HistoryPath()));
    }
}

} // namespace
