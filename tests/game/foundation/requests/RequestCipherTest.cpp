/*
 * Checks RequestCipher in two stages. First its functions are compared with fixed vectors and with
 * FakeCipher, a second implementation from the test support. Then StartRequest and
 * ParseXmlResponse carry whole exchanges with the fake server, which deciphers what it receives
 * and enciphers its replies. Encrypt is given its key, while Decrypt and the exchanges use the key
 * held by the singleton, so a test that changes that key affects the calls after it.
 */
#include "game/foundation/requests/RequestCipher.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/requests/RequestParams.h"
#include "port/core/Settings.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/CipherVectors.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/HttpProbe.h"
#include "tests/support/net/XmlReply.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace vectors = testsupport::vectors;
using testsupport::FakeCipher;
using testsupport::FakeReplyOptions;

// Base64 decodes to fewer bytes than it has characters, so the buffer is large enough, and the
// extra 3 keep it from being empty for an empty text. The first n bytes are kept, zero bytes
// included.
std::string Base64Decoded(const std::string& text)
{
    std::vector<unsigned char> out(text.size() + 3);
    int n = RequestCipher::Base64Decode(text.c_str(), static_cast<int>(text.size()), out.data(),
                                        static_cast<int>(out.size()));
    return std::string(out.begin(), out.begin() + n);
}

// Uses the singleton's current key, so it undoes Encrypt only while that key is the one the text
// was made with.
std::string Decrypted(const std::string& text)
{
    return RequestCipher::GetInstance()->Decrypt(text.c_str(), static_cast<int>(text.size()));
}

TEST(RequestCipher, KnownAnswersOfTheProductionCipher)
{
    testsupport::TestRoots roots;
    EXPECT_EQ(vectors::kShortBase64, RequestCipher::Encrypt(vectors::kShortPlain, vectors::kKey));
    // Built with an explicit length, because a zero byte would otherwise end the string early.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(vectors::kShortCipherBytes), 3),
              Base64Decoded(vectors::kShortBase64));
    EXPECT_EQ(vectors::kReplyBase64, RequestCipher::Encrypt(vectors::kReplyXml, vectors::kKey));
    EXPECT_EQ(vectors::kReplyXml, Decrypted(vectors::kReplyBase64));

    std::string json;
    RequestCipher::QueryToJson(vectors::kQuery, &json);
    EXPECT_EQ(vectors::kQueryJson, json);
    EXPECT_EQ(37u, json.size());
}

// The fake has to meet the same vectors on its own. Comparing the two ciphers with each other
// would merely show that they agree.
TEST(RequestCipher, KnownAnswersOfTheFakeCipher)
{
    EXPECT_EQ(vectors::kShortBase64, FakeCipher::Encipher(vectors::kShortPlain, vectors::kKey));
    EXPECT_EQ(vectors::kReplyBase64, FakeCipher::Encipher(vectors::kReplyXml, vectors::kKey));
    std::string body = vectors::kQueryBody;
    // The body is "param1=" followed by the percent-encoded cipher text, so the name is cut off
    // and the encoding undone before deciphering.
    std::string param = FakeCipher::PercentDecode(body.substr(std::string("param1=").size()));
    EXPECT_EQ(vectors::kQueryJson, FakeCipher::Decipher(param, vectors::kKey));
}

// Each cipher byte is the plain byte plus a key character, with the key read from its end
// backwards. With 'A' (65), position 0 adds the last character 'd' (100) and gives 165, and
// position 1 adds 'r' (114) and gives 179. The text is two longer than the key, so positions
// length and length + 1 show the key starting over.
TEST(RequestCipher, KeyStreamStartsWithTheLastKeyCharacterAndWraps)
{
    const std::string key = vectors::kKey;
    const size_t length = key.size();
    std::string plain(length + 2, 'A');
    std::string enciphered = Base64Decoded(RequestCipher::Encrypt(plain.c_str(), key.c_str()));
    ASSERT_EQ(plain.size(), enciphered.size());
    struct Case {
        size_t position;
        char keyCharacter;
    };
    for (Case c : {Case{0, 'd'}, Case{1, 'r'}, Case{length, 'd'}, Case{length + 1, 'r'}})
        EXPECT_EQ(static_cast<unsigned char>('A' + c.keyCharacter), static_cast<unsigned char>(enciphered[c.position]))
            << c.position;
}

// Starts with the empty text and adds one character each turn, so both ciphers meet every
// remainder that Base64 padding depends on.
TEST(RequestCipher, RoundTripsAgainstTheFakeForEveryLengthUpTo64)
{
    testsupport::TestRoots roots;
    std::string plain;
    for (int length = 0; length <= 64; ++length) {
        std::string ours = RequestCipher::Encrypt(plain.c_str(), vectors::kKey);
        EXPECT_EQ(FakeCipher::Encipher(plain, vectors::kKey), ours) << length;
        EXPECT_EQ(plain, Decrypted(ours)) << length;
        std::string broken = ours;
        // Works from the back so that an insertion does not shift the places still to come. For 8
        // characters it puts a space at 8 and a line break at 3, then stops. Taking the smaller of
        // at and 5 keeps the unsigned counter from wrapping below 0.
        for (size_t at = broken.size(); at > 0; at -= std::min<size_t>(at, 5))
            broken.insert(at, at % 2 ? "\r\n" : " ");
        EXPECT_EQ(plain, Decrypted(broken)) << length;
        // Gives values from 1 to 255 (1, 38, 75 and so on). Zero is left out because Encrypt takes
        // a C string, which would end there.
        plain.push_back(static_cast<char>(1 + (length * 37) % 255));
    }
}

// Twelve characters with one pad stand for 8 bytes, but the capacity is 3, so 3 are written and
// returned. The fourth byte of the array lies past the capacity and must keep its mark.
TEST(RequestCipher, Base64DecodeNeverWritesPastItsCapacity)
{
    unsigned char out[4] = {0, 0, 0, 0x5A};
    EXPECT_EQ(3, RequestCipher::Base64Decode("QUJDREVGR0g=", 12, out, 3));
    EXPECT_EQ(0x5A, out[3]);
    // None of these characters belongs to the Base64 alphabet, so nothing is decoded.
    EXPECT_EQ(0, RequestCipher::Base64Decode("!!!", 3, out, 3));
}

// An empty or null key leaves the current one in place, so a reply without a key cannot clear it.
// ResetKey drops a key given through SetKey and takes the one from the setting.
TEST(RequestCipher, KeyComesFromTheSettingAndAnEmptyKeyIsIgnored)
{
    testsupport::TestRoots roots;
    RequestCipher* cipher = RequestCipher::GetInstance();
    EXPECT_STREQ(vectors::kKey, cipher->GetKey());
    cipher->SetKey("");
    cipher->SetKey(nullptr);
    EXPECT_STREQ(vectors::kKey, cipher->GetKey());
    cipher->SetKey("server_given");
    EXPECT_STREQ("server_given", cipher->GetKey());
    port::Settings::Set("request_cipher_key", "deployment_key");
    cipher->ResetKey();
    EXPECT_STREQ("deployment_key", cipher->GetKey());
}

// The readers need no null checks by the caller: a missing child or a null parent gives 0 or an
// empty text, not null. The large number is 2 to the power of 40, which does not fit in 32 bits.
TEST(RequestCipher, ChildReadersAcceptMissingElements)
{
    TiXmlDocument document;
    document.Parse("<server><ret>12</ret><big>1099511627776</big><empty/></server>");
    const TiXmlElement* server = document.FirstChildElement("server");
    EXPECT_EQ(12, XmlGetChildInt(server, "ret"));
    EXPECT_EQ(1099511627776LL, XmlGetChildInt64(server, "big"));
    EXPECT_STREQ("", XmlGetChildText(server, "empty"));
    EXPECT_STREQ("", XmlGetChildText(server, "missing"));
    EXPECT_EQ(0, XmlGetChildInt(nullptr, "ret"));
    EXPECT_STREQ("", XmlGetChildText(nullptr, "ret"));
    EXPECT_EQ(0, XmlGetChildInt64(nullptr, "ret"));
    std::string text = "seq=";
    StringAppendInt(text, -42);
    EXPECT_EQ("seq=-42", text);
}

// A request sent through the production cipher to the fake, with its parsed reply.
class RequestCipherWire : public testing::Test {
  protected:
    // The last argument has the same value in both calls, since a reply has to be read in the mode
    // its request was sent in. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value. After a time-out the document is still returned, and the checks in the test
    // then fail.
    TiXmlDocument Send(const std::string& script, const RequestParams& params)
    {
        RequestCipher::GetInstance()->StartRequest(&probe.Download(), (server.GameBase() + script + ".php").c_str(),
                                                   params, true);
        EXPECT_TRUE(probe.WaitForEnd(5));
        TiXmlDocument document;
        RequestCipher::GetInstance()->ParseXmlResponse(&probe.Download(), &document, true);
        return document;
    }

    testsupport::TestRoots roots;
    testsupport::FakeServer server;
    testsupport::HttpProbe probe;
};

// Follows one exchange in both directions: the raw body must equal the known one, and the fake
// must decipher it into the same parameters.
TEST_F(RequestCipherWire, RequestReachesTheFakeAndTheReplyParses)
{
    server.QueueReply("level", testsupport::XmlReply().Int("ret", 1).Text("retmsg", "ok"));
    // Begins before the request starts, so the check at the end covers the log lines of both
    // sending and parsing. Neither the key nor the reply's text may appear in them.
    testsupport::LogCapture log;
    RequestCipher::GetInstance()->StartRequest(&probe.Download(), (server.GameBase() + "level.php").c_str(),
                                               vectors::kQuery, true);
    ASSERT_TRUE(probe.WaitForEnd(5));
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("level", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ(vectors::kQueryBody, request.body);
    EXPECT_EQ("", request.decodeError);
    EXPECT_EQ((std::map<std::string, std::string>{{"level", "7"}, {"seq", "5"}}), request.params);

    TiXmlDocument document;
    RequestCipher::GetInstance()->ParseXmlResponse(&probe.Download(), &document, true);
    const TiXmlElement* reply = document.FirstChildElement("server");
    ASSERT_NE(nullptr, reply);
    EXPECT_EQ(1, XmlGetChildInt(reply, "ret"));
    EXPECT_STREQ("ok", XmlGetChildText(reply, "retmsg"));
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(std::string::npos, line.find(vectors::kKey)) << line;
        EXPECT_EQ(std::string::npos, line.find("retmsg")) << line;
    }
}

// The value holds "&seq=7". If it were split at the separator, seq would arrive as 7 or twice
// instead of as the 5 that was set.
TEST_F(RequestCipherWire, ValuesWithSeparatorsStayOneMember)
{
    server.QueueReply("shop", testsupport::XmlReply().Int("ret", 1));
    Send("shop", RequestParams().SetInt("seq", 5).Set("name", "abc&seq=7?x=1"));
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("shop", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ((std::map<std::string, std::string>{{"name", "abc&seq=7?x=1"}, {"seq", "5"}}), request.params);
}

// Covers a reply with nothing in it, one enciphered with a different key, and one sent as readable
// XML where cipher text is expected. Each must leave the document without a server element and
// write a log line.
TEST_F(RequestCipherWire, RepliesThatDoNotDecipherHaveNoServerElement)
{
    FakeReplyOptions otherKey;
    otherKey.key = FakeReplyOptions::Key::Other;
    otherKey.otherKey = "another_key_entirely";
    FakeReplyOptions plain;
    plain.key = FakeReplyOptions::Key::None;
    struct Case {
        const char* label;
        std::string bytes;
        FakeReplyOptions options;
    };
    const Case cases[] = {
        {"empty body", "", {}},
        {"wrong key", testsupport::XmlReply().Int("ret", 1).Document(), otherKey},
        {"not Base64", "<server><ret>1</ret></server>", plain},
    };
    for (const Case& c : cases) {
        server.QueueRawReply("bad", c.bytes, c.options);
        // A probe for each case, so that no bytes or status carry over from the one before.
        testsupport::HttpProbe one;
        RequestCipher::GetInstance()->StartRequest(&one.Download(), (server.GameBase() + "bad.php").c_str(), "?seq=1",
                                                   true);
        ASSERT_TRUE(one.WaitForEnd(5)) << c.label;
        TiXmlDocument document;
        // Set up after the transfer has ended, so the message found below comes from parsing.
        testsupport::LogCapture log;
        RequestCipher::GetInstance()->ParseXmlResponse(&one.Download(), &document, true);
        EXPECT_EQ(nullptr, document.FirstChildElement("server")) << c.label;
        EXPECT_TRUE(log.Contains("RequestCipher : ")) << c.label;
    }
}

// The reply may reach the client with other line ends, with breaks inside the Base64 text, or in
// chunks. The same XML has to come out each time.
TEST_F(RequestCipherWire, CrLfBrokenBase64AndChunkedRepliesParse)
{
    FakeReplyOptions crlf;
    crlf.crlf = true;
    FakeReplyOptions broken;
    broken.brokenBase64 = true;
    FakeReplyOptions chunked;
    chunked.chunked = true;
    for (const FakeReplyOptions& options : {crlf, broken, chunked}) {
        server.QueueRawReply(
            "fields", "<?xml version=\"1.0\"?>\n<server>\n<ret>1</ret>\n<retmsg>ok</retmsg>\n</server>\n", options);
        testsupport::HttpProbe one;
        RequestCipher::GetInstance()->StartRequest(&one.Download(), (server.GameBase() + "fields.php").c_str(),
                                                   "?seq=1", true);
        ASSERT_TRUE(one.WaitForEnd(5));
        TiXmlDocument document;
        RequestCipher::GetInstance()->ParseXmlResponse(&one.Download(), &document, true);
        const TiXmlElement* reply = document.FirstChildElement("server");
        ASSERT_NE(nullptr, reply);
        EXPECT_EQ(1, XmlGetChildInt(reply, "ret"));
        EXPECT_STREQ("ok", XmlGetChildText(reply, "retmsg"));
    }
}

// The reply that brings the new key is itself still enciphered with the old one. The client must
// therefore parse it first and call SetKey afterwards; in the other order the handshake could not
// be read.
TEST_F(RequestCipherWire, ServerGivenKeyTakesOverAfterTheReplyThatCarriesIt)
{
    FakeReplyOptions switching;
    switching.switchKeyAfter = "vte_from_server";
    server.QueueReply("handshake", testsupport::XmlReply().Int("ret", 1).Text("vtekey", "vte_from_server"), switching);
    TiXmlDocument first = Send("handshake", RequestParams().SetInt("seq", 1));
    const TiXmlElement* reply = first.FirstChildElement("server");
    ASSERT_NE(nullptr, reply);
    // The text belongs to the document named first, which has to stay alive up to here.
    RequestCipher::GetInstance()->SetKey(XmlGetChildText(reply, "vtekey"));

    server.QueueReply("after", testsupport::XmlReply().Int("ret", 7));
    testsupport::HttpProbe next;
    RequestCipher::GetInstance()->StartRequest(&next.Download(), (server.GameBase() + "after.php").c_str(), "?seq=2",
                                               true);
    ASSERT_TRUE(next.WaitForEnd(5));
    TiXmlDocument second;
    RequestCipher::GetInstance()->ParseXmlResponse(&next.Download(), &second, true);
    // A reply that failed to decipher has no server element. The reader then gives 0, so the check
    // fails without a crash.
    EXPECT_EQ(7, XmlGetChildInt(second.FirstChildElement("server"), "ret"));
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("after", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("vte_from_server", request.keyUsed);
    EXPECT_EQ("2", request.params["seq"]);
}

// With false as the last argument the parameters go into the URL of a GET, in the order they were
// set and with the space written as %20. The reply is parsed as plain XML, so ParseXmlResponse is
// given false too.
TEST_F(RequestCipherWire, PlainRequestIsAGetWithAnEncodedQuery)
{
    server.ServeFile("/gs/notice.php", "<server><ret>3</ret></server>");
    RequestCipher::GetInstance()->StartRequest(&probe.Download(), (server.GameBase() + "notice.php").c_str(),
                                               RequestParams().Set("lang", "en us").SetInt("n", 2), false);
    ASSERT_TRUE(probe.WaitForEnd(5));
    std::vector<testsupport::FakeRequestRecord> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("lang=en%20us&n=2", requests[0].query);
    TiXmlDocument document;
    RequestCipher::GetInstance()->ParseXmlResponse(&probe.Download(), &document, false);
    EXPECT_EQ(3, XmlGetChildInt(document.FirstChildElement("server"), "ret"));
}

} // namespace
