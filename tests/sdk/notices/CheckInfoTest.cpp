/*
 * Checks the reporting of a player's account number, Kakao id, system version and device model to
 * the publisher. A call stops if the stored permission forbids it or the values are unchanged;
 * otherwise it stores the four values, fetches a key together with a new permission, records that
 * permission and "logData", and posts the values enciphered. A failed fetch leaves "logData" as it
 * was, which is what makes the next call try again. Two classes do this over the same user
 * defaults and differ in what they count as changed. The tests seed those defaults, call one of
 * the classes, then read the defaults file and the requests the fake recorded.
 */
#include "sdk/notices/CheckInfo.h"

#include "port/core/Settings.h"
#include "port/plist/PropertyList.h"
#include "port/plist/UserDefaults.h"
#include "sdk/support/CVCustomerSupportCheckInfo.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::FakeAccountReport;
using testsupport::FakeAccountReportService;
using testsupport::FakePublisher;
using testsupport::FakeReplyOptions;
namespace vectors = testsupport::publisher_vectors;

constexpr const char* kGameCode = "GFK01";
constexpr const char* kModel = "iPhone5,2";
constexpr const char* kSystem = "7.0.4";

// Sends the code under test to the fake publisher and fixes the device values it reports. The fake
// keeps its records for the whole test, so tests that loop compare request counts with an earlier
// count.
class CheckInfo : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // The key service's host is built from this domain, which is why the first test expects
        // "mapi.publisher.test".
        port::Settings::Set("sdk_web_domain", "publisher.test");
        port::Settings::Set("device_model", kModel);
        port::Settings::Set("system_version", kSystem);
    }

    std::vector<FakeAccountReport> Reports() const { return m_publisher.AccountReports().Reports(); }
    size_t KeyRequests() const { return m_publisher.AccountReports().KeyRequestHosts().size(); }

    // The user defaults as written to their file.
    static Json::Value StoredDefaults()
    {
        // Reading the file shows that the values were written out and not just held in memory.
        // With no readable file the result is null, and so is each entry looked up in it.
        return port::PropertyList::ReadFile(port::UserDefaults::FilePath()).value_or(Json::Value());
    }

    // Builds the record expected under "logData". Tests compare it as a whole, so a missing or
    // additional entry shows up too.
    static Json::Value LogData(const std::string& cn, const std::string& kakaoId, const std::string& osVer,
                               const std::string& model)
    {
        Json::Value logData(Json::objectValue);
        logData["cn"] = cn;
        logData["kakaoId"] = kakaoId;
        logData["osVer"] = osVer;
        logData["deviceModel"] = model;
        return logData;
    }

    static std::string Deciphered(const Json::Value& inner, const char* key)
    {
        // The fallback is a visible text and not an empty one, because an empty value is a valid
        // result here and a failure must not look like it.
        return testsupport::PublisherCipher::DecipherHex(inner[key].asString(), vectors::kKeyHex, vectors::kIvHex)
            .value_or("(does not decipher)");
    }

    FakePublisher m_publisher;
};

TEST_F(CheckInfo, FirstCallFetchesTheKeyAndPostsTheEncipheredValuesOnce)
{
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""), std::string(kGameCode));

    EXPECT_EQ(std::vector<std::string>{"mapi.publisher.test"}, m_publisher.AccountReports().KeyRequestHosts());
    const std::vector<FakeAccountReport> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    const Json::Value& record = reports[0].record;
    EXPECT_EQ("application/x-www-form-urlencoded", reports[0].contentType);
    EXPECT_EQ(1, record["I_LogId"].asInt());
    EXPECT_EQ(200, record["I_LogDetailId"].asInt());
    EXPECT_EQ(0, record["I_PCSeq"].asInt());
    EXPECT_EQ(0, record["I_ConnectIP"].asInt());
    EXPECT_EQ("corvanes", record["I_GameCode"].asString());
    EXPECT_EQ("", record["I_ChannelUserId"].asString());
    // Six fields are checked by name above; the count makes sure that no more than one other is
    // sent.
    EXPECT_EQ(7u, record.size());

    const Json::Value& inner = reports[0].inner;
    // jsoncpp returns member names sorted by character code, so the capital G comes before the
    // small letters.
    EXPECT_EQ((std::vector<std::string>{"GameCode", "c", "d", "l", "n", "o", "r"}), inner.getMemberNames());
    // The four values travel enciphered: c is the account number, d the Kakao id, n the system
    // version and l the device model. The other three fields are sent in clear.
    EXPECT_EQ("C100", Deciphered(inner, "c"));
    EXPECT_EQ("", Deciphered(inner, "d"));
    EXPECT_EQ(kSystem, Deciphered(inner, "n"));
    EXPECT_EQ(kModel, Deciphered(inner, "l"));
    EXPECT_EQ("", inner["r"].asString());
    EXPECT_EQ(1, inner["o"].asInt());
    EXPECT_EQ(kGameCode, inner["GameCode"].asString());

    const Json::Value stored = StoredDefaults();
    EXPECT_EQ("true", stored["open"].asString());
    EXPECT_EQ(LogData("C100", "", kSystem, kModel), stored["logData"]);
    EXPECT_EQ("C100", stored["cn"].asString());
    EXPECT_EQ(kModel, stored["deviceModel"].asString());

    // The same values again: no request at all. A system update: a new key and report.
    const size_t requests = m_publisher.Requests().size();
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""), std::string(kGameCode));
    EXPECT_EQ(requests, m_publisher.Requests().size());
    port::Settings::Set("system_version", "7.1");
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""), std::string(kGameCode));
    // The changed system version alone is enough for a new report, and the key is fetched again
    // for it instead of being kept from the first.
    EXPECT_EQ(2u, KeyRequests());
    ASSERT_EQ(2u, Reports().size());
    EXPECT_EQ("7.1", Deciphered(Reports()[1].inner, "n"));
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CheckInfo, TheKakaoChannelEnciphersTheEmptyAccountNumberAndAMissingIdCountsAsEmpty)
{
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::nullopt, std::string("K77"), std::string(kGameCode));
    const std::vector<FakeAccountReport> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    const Json::Value& inner = reports[0].inner;
    // An empty text still enciphers to 16 bytes, which are 32 hex digits, so the field is not
    // empty although the account number is.
    EXPECT_EQ(vectors::kEmptyCipherHex, inner["c"].asString());
    EXPECT_EQ(32u, inner["c"].asString().size());
    EXPECT_EQ("K77", Deciphered(inner, "d"));
    // The missing account number is stored as an empty string and not as null, so a later call
    // with an empty one compares equal.
    EXPECT_EQ(LogData("", "K77", kSystem, kModel), StoredDefaults()["logData"]);
}

TEST_F(CheckInfo, FalseStoresTheValuesPostsNothingAndStopsEveryLaterCall)
{
    // The third argument is the permission, which comes in the same reply as the key. That is why
    // one key request is still made before the answer "false" is known.
    m_publisher.AccountReports().SetKey(std::string(vectors::kKeyHex), std::string(vectors::kIvHex),
                                        std::string("false"));
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""), std::string(kGameCode));
    EXPECT_EQ(1u, KeyRequests());
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ("false", StoredDefaults()["open"].asString());
    EXPECT_EQ(LogData("C100", "", kSystem, kModel), StoredDefaults()["logData"]);

    // Even with other values and either class, nothing is fetched or stored any more.
    m_publisher.AccountReports().SetKey(std::string(vectors::kKeyHex), std::string(vectors::kIvHex),
                                        std::string("true"));
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C200"), std::string(""), std::string(kGameCode));
    CVCustomerSupportCheckInfo::sendUserAccount_kakaoId_gameCode(std::string(""), std::string("P1"),
                                                                 std::string(kGameCode));
    // The service would now say "true", but the stored "false" is looked at first, so the new
    // answer is never asked for.
    EXPECT_EQ(1u, KeyRequests());
    EXPECT_TRUE(Reports().empty());
    // Still the first number and not C200: a forbidden call does not touch the stored values
    // either.
    EXPECT_EQ("C100", StoredDefaults()["cn"].asString());
}

TEST_F(CheckInfo, PermissionsOtherThanTrueOrEmptyStopBeforeAnything)
{
    struct Case {
        Json::Value open;
        bool runs;
    };
    // The comparison is exact in case and type, so "TRUE" and the number 1 both stop the call. An
    // empty or null permission lets it run, which is how the first call on a device gets through.
    const Case cases[] = {
        {Json::Value("true"), true},  {Json::Value(""), true},    {Json::Value(), true},
        {Json::Value("TRUE"), false}, {Json::Value("no"), false}, {Json::Value(1), false},
    };
    for (const Case& c : cases) {
        // With "logData" gone the values count as changed in each case, so the permission alone
        // decides. Otherwise the record left by the first case would stop the second.
        port::UserDefaults::Remove("logData");
        port::UserDefaults::Set("open", c.open);
        const size_t before = KeyRequests();
        ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""), std::string(kGameCode));
        EXPECT_EQ(c.runs ? before + 1 : before, KeyRequests()) << c.open.toStyledString();
    }
}

TEST_F(CheckInfo, AFailedKeyFetchKeepsTheNewValuesAndTheLastLogDataAndTriesAgainNextTime)
{
    struct Case {
        const char* what;
        std::string body;
        FakeReplyOptions options;
    };
    FakeReplyOptions dropped;
    dropped.resetAfterBytes = 4;
    // The replies fail at different stages: the connection, the parsing, the text encoding, a
    // reply without a result code, and one whose code is not 0. The outcome has to be the same for
    // all.
    const Case cases[] = {
        {"connection dropped", "{\"resCode\":0,\"result\":[]}", dropped},
        {"not JSON", "<html>maintenance</html>", {}},
        {"not UTF-8", "{\"resCode\":0,\"result\":[{\"key\":\"open\",\"value\":\"\xff\"}]}", {}},
        {"an empty object", "{}", {}},
        {"refused", "{\"resCode\":9}", {}},
    };
    const Json::Value earlier = LogData("C1", "", "6.1", kModel);
    for (const Case& c : cases) {
        m_publisher.QueueReply("GET", FakeAccountReportService::kKeyPath, c.body, c.options);
        // The earlier record differs from the new values in account number and system version, so
        // each case gets as far as the fetch.
        port::UserDefaults::Set("logData", earlier);
        port::UserDefaults::Set("open", "true");
        ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""), std::string(kGameCode));
        const Json::Value stored = StoredDefaults();
        // The single values are stored before the fetch and "logData" only after it succeeds.
        // After a failure they disagree, and since "logData" is what gets compared, the next call
        // sees a change.
        EXPECT_EQ("C100", stored["cn"].asString()) << c.what;
        EXPECT_EQ(kSystem, stored["osVer"].asString()) << c.what;
        EXPECT_EQ(earlier, stored["logData"]) << c.what;
        EXPECT_EQ("true", stored["open"].asString()) << c.what;
    }
    EXPECT_TRUE(Reports().empty());

    // Both classes try again with the same values.
    const size_t before = KeyRequests();
    port::UserDefaults::Set("logData", earlier);
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""), std::string(kGameCode));
    // The call above succeeded and overwrote the record, so the old one is put back to give the
    // second class the same start.
    port::UserDefaults::Set("logData", earlier);
    CVCustomerSupportCheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""),
                                                                 std::string(kGameCode));
    EXPECT_EQ(before + 2, KeyRequests());
}

TEST_F(CheckInfo, AnUnreachableKeyServiceChangesOnlyTheFourValues)
{
    // Nothing is expected to listen on port 1 of the local machine, so the connection itself fails
    // and no reply arrives.
    port::Settings::Set("account_key_service_url", "https://127.0.0.1:1");
    const Json::Value earlier = LogData("C1", "", "6.1", kModel);
    port::UserDefaults::Set("logData", earlier);
    // An empty permission lets the call run and, as no reply replaces it, must still be empty
    // afterwards.
    port::UserDefaults::Set("open", "");
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string("K1"), std::string(kGameCode));
    const Json::Value stored = StoredDefaults();
    EXPECT_EQ("C100", stored["cn"].asString());
    EXPECT_EQ("K1", stored["kakaoId"].asString());
    EXPECT_EQ(kSystem, stored["osVer"].asString());
    EXPECT_EQ(kModel, stored["deviceModel"].asString());
    EXPECT_EQ(earlier, stored["logData"]);
    EXPECT_EQ("", stored["open"].asString());
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CheckInfo, AKeyReplyWithoutPermissionOrKeyRecordsItButPostsNothing)
{
    struct Case {
        const char* what;
        std::optional<std::string> key;
        std::optional<std::string> open;
    };
    // Each reply is well formed but leaves nothing to send with: the first lacks the permission,
    // the second the key, and the third has a key of only two bytes, "2B7E".
    const Case cases[] = {
        {"no permission: the entry is removed", std::string(vectors::kKeyHex), std::nullopt},
        {"permission without a key: nothing goes out in clear", std::nullopt, std::string("true")},
        {"a key too short to encipher with", std::string("2B7E"), std::string("true")},
    };
    for (const Case& c : cases) {
        port::UserDefaults::Set("open", "true");
        // Each case leaves a record with the same values, which would make the next one count as
        // unchanged and never fetch.
        port::UserDefaults::Remove("logData");
        m_publisher.AccountReports().SetKey(c.key, std::string(vectors::kIvHex), c.open);
        ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string("C100"), std::string(""), std::string(kGameCode));
        const Json::Value stored = StoredDefaults();
        // A reply without a permission removes the "true" stored above, so the lookup gives null.
        // An old permission does not survive a successful fetch.
        EXPECT_EQ(c.open ? Json::Value(*c.open) : Json::Value(), stored["open"]) << c.what;
        // Unlike after a failed fetch, the record is written although nothing was posted, so the
        // notice module's class will not try these values again.
        EXPECT_EQ(LogData("C100", "", kSystem, kModel), stored["logData"]) << c.what;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CheckInfo, TheSupportCopyAlsoCountsMissingOrEmptyStoredValuesAsChanged)
{
    struct Case {
        const char* what;
        const char* key;
        Json::Value stored;
        bool supportChanged;
    };
    // Each row damages one of the separately stored values while "logData" still matches; a null
    // key leaves them all intact.
    const Case cases[] = {
        {"all stored and equal", nullptr, Json::Value(), false},
        {"account number missing", "cn", Json::Value(), true},
        {"Kakao id empty", "kakaoId", Json::Value(""), true},
        {"system version different", "osVer", Json::Value("6.1"), true},
        {"device model missing", "deviceModel", Json::Value(), true},
    };
    for (const Case& c : cases) {
        port::UserDefaults::Set("logData", LogData("C100", "P1", kSystem, kModel));
        port::UserDefaults::Set("cn", "C100");
        port::UserDefaults::Set("kakaoId", "P1");
        port::UserDefaults::Set("osVer", kSystem);
        port::UserDefaults::Set("deviceModel", kModel);
        if (c.key)
            port::UserDefaults::Set(c.key, c.stored);
        // This class compares with "logData" only, so it reports no change even in the row where
        // the stored system version is "6.1".
        EXPECT_FALSE(::CheckInfo::checkParam_kakaoId_osVer_deviceModel("C100", "P1", kSystem, kModel)) << c.what;
        EXPECT_EQ(c.supportChanged,
                  CVCustomerSupportCheckInfo::checkParam_kakaoId_osVer_deviceModel("C100", "P1", kSystem, kModel))
            << c.what;
    }
    // Without "logData" both count as changed; one differing value does too.
    EXPECT_TRUE(::CheckInfo::checkParam_kakaoId_osVer_deviceModel("C100", "P2", kSystem, kModel));
    port::UserDefaults::Remove("logData");
    // The account number is still stored separately and equal, but this class does not fall back
    // on the separate values.
    EXPECT_TRUE(::CheckInfo::checkParam_kakaoId_osVer_deviceModel("C100", "P1", kSystem, kModel));
    EXPECT_TRUE(CVCustomerSupportCheckInfo::checkParam_kakaoId_osVer_deviceModel("C100", "P1", kSystem, kModel));
}

TEST_F(CheckInfo, TheSupportCopyWithItsEmptyAccountNumberSendsAtEveryCall)
{
    // The first call stores the empty account number, and this class takes an empty stored value
    // for a change, so the second call with the same arguments reports again.
    for (int call = 0; call < 2; ++call)
        CVCustomerSupportCheckInfo::sendUserAccount_kakaoId_gameCode(std::string(""), std::string("P1"),
                                                                     std::string(kGameCode));
    ASSERT_EQ(2u, Reports().size());
    EXPECT_EQ("P1", Deciphered(Reports()[1].inner, "d"));
    // The notice module's copy, seeing the same record, sends nothing.
    ::CheckInfo::sendUserAccount_kakaoId_gameCode(std::string(""), std::string("P1"), std::string(kGameCode));
    // "logData" already holds these values from the calls above, and an empty account number in it
    // is just another equal value for this class.
    EXPECT_EQ(2u, Reports().size());
}

} // namespace
