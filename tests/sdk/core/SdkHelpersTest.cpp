/*
 * Checks the SDK's stateless helpers against fixed answers: AES and hex text, URL and query
 * coding, JSON reading and writing, text searches, dates, and typed reads of JSON values. Most
 * tests run a table of inputs through one helper and print the input on a mismatch. A recurring
 * distinction is between an absent result, which stands for failure or a wrong type, and a present
 * but empty one. The AES tests also compare the SDK's cipher with the fake publisher's own, since
 * the two have to agree for exchanges between them to work.
 */
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/device/Crypto.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace vectors = testsupport::publisher_vectors;
using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST(SdkHelpers, AesMatchesTheKnownAnswersAndTheFakePublisher)
{
    const Bytes plain = Crypto::dataFromHexString(vectors::kPlainHex);
    std::optional<Bytes> cipher =
        Crypto::AES256EncryptWithKey_initializationVector(plain, vectors::kKeyHex, vectors::kIvHex);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(vectors::kCipherHex, Crypto::toHexString(*cipher));

    // Padding gives even empty input some cipher text, so this has its own known answer.
    std::optional<Bytes> empty =
        Crypto::AES256EncryptWithKey_initializationVector({}, vectors::kKeyHex, vectors::kIvHex);
    ASSERT_TRUE(empty);
    EXPECT_EQ(vectors::kEmptyCipherHex, Crypto::toHexString(*empty));

    std::optional<Bytes> back =
        Crypto::AES256DecryptWithKey_initializationVector(*cipher, vectors::kKeyHex, vectors::kIvHex);
    ASSERT_TRUE(back);
    EXPECT_EQ(plain, *back);
    // Decrypting to nothing must give a present, empty vector; an absent one would read as a
    // failure.
    std::optional<Bytes> none =
        Crypto::AES256DecryptWithKey_initializationVector(*empty, vectors::kKeyHex, vectors::kIvHex);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    // The fake's own cipher gives the same bytes.
    const std::string plainBytes(plain.begin(), plain.end());
    EXPECT_EQ(vectors::kCipherHex,
              testsupport::PublisherCipher::EncipherHex(plainBytes, vectors::kKeyHex, vectors::kIvHex));
    EXPECT_EQ(vectors::kEmptyCipherHex,
              testsupport::PublisherCipher::EncipherHex("", vectors::kKeyHex, vectors::kIvHex));
}

TEST(SdkHelpers, AesUsesTheFirstSixteenBytesOfALongKey)
{
    // Appends 16 more bytes to the key. The expected cipher text is the one for the short key, so
    // the extra bytes can have had no part in it.
    const std::string longKey = std::string(vectors::kKeyHex) + "FFEEDDCCBBAA99887766554433221100";
    std::optional<Bytes> cipher = Crypto::AES256EncryptWithKey_initializationVector(
        Crypto::dataFromHexString(vectors::kPlainHex), longKey, vectors::kIvHex);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(vectors::kCipherHex, Crypto::toHexString(*cipher));
}

TEST(SdkHelpers, AesFailuresGiveAbsent)
{
    testsupport::LogCapture log;
    const Bytes block = Crypto::dataFromHexString(vectors::kCipherHex);
    // Cipher text has to be a whole number of 16-byte blocks, and 15 bytes is one short.
    Bytes fifteen(block.begin(), block.begin() + 15);
    Bytes badPadding = block;
    badPadding.resize(16);                                         // the first block alone ends in no valid padding
    const std::string shortKey = "2B7E151628AED2A6ABF7158809CF4F"; // 15 bytes

    EXPECT_FALSE(Crypto::AES256DecryptWithKey_initializationVector(fifteen, vectors::kKeyHex, vectors::kIvHex));
    EXPECT_FALSE(Crypto::AES256DecryptWithKey_initializationVector(badPadding, vectors::kKeyHex, vectors::kIvHex));
    EXPECT_FALSE(Crypto::AES256EncryptWithKey_initializationVector(block, shortKey, vectors::kIvHex));
    EXPECT_FALSE(Crypto::AES256EncryptWithKey_initializationVector(block, vectors::kKeyHex, "0001"));
    // A failure may be logged, but no line may hold the key text. The loop also passes when
    // nothing was logged.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(std::string::npos, line.find(vectors::kKeyHex));
}

TEST(SdkHelpers, HexTextReadsPairsAsStrtolDoes)
{
    // Blanks are dropped before pairing, so " F F " is the single byte FF. An odd last digit is
    // left out: "ABC" gives AB, and "A" gives nothing. Each pair then follows strtol, which stops
    // at the first character that is no digit: "G1" gives 0, "1G" gives 1, and "-1" gives minus
    // one, stored as FF.
    struct Case {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"0A 1b", {0x0A, 0x1B}}, {"ABC", {0xAB}},   {"G1", {0x00}}, {"1G", {0x01}}, {"A", {}}, {"", {}},
        {"-1", {0xFF}},          {" F F ", {0xFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, Crypto::dataFromHexString(c.text)) << c.text;
    EXPECT_EQ("0A1B", Crypto::toHexString({0x0A, 0x1B}));
    EXPECT_EQ("", Crypto::toHexString({}));
}

TEST(SdkHelpers, UrlEncodingEscapesEveryByteButTheUnreserved)
{
    // Escapes are upper-case hex, and a blank becomes "%20", not "+". Text outside ASCII is
    // escaped byte by byte.
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a b", "a%20b"},
        {"~_-.", "~_-."},
        {"/?", "%2F%3F"},
        {"!*'();:@&=+$,%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%25%23%5B%5D"},
        {"\xED\x95\x9C", "%ED%95%9C"}, // a Korean syllable: three UTF-8 escapes
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.encoded, Custom::stringByURLEncoding(c.text)) << c.text;
    // The same syllable takes two bytes in EUC-KR, C7 D1, where UTF-8 needs three. The result is
    // optional because many characters have no form in that encoding.
    EXPECT_EQ("%C7%D1", Custom::stringByURLEncodingEuc_kr("\xED\x95\x9C").value_or("?"));
    EXPECT_EQ("a%20b", Custom::stringByURLEncodingEuc_kr("a b").value_or("?"));
    EXPECT_FALSE(Custom::stringByURLEncodingEuc_kr("\xF0\x9F\x98\x80")); // no EUC-KR form
}

TEST(SdkHelpers, UrlDecoding)
{
    EXPECT_EQ("a b", Custom::stringByURLDecoding("a+b").value_or("?"));
    // A plus sign must turn into a blank before the escapes are decoded. In the other order the
    // "%2B" here would first become "+" and then a blank, giving "a b c".
    EXPECT_EQ("a+b c", Custom::stringByURLDecoding("a%2Bb%20c").value_or("?"));
    EXPECT_EQ("\xED\x95\x9C", Custom::stringByURLDecoding("%ed%95%9C").value_or("?"));
    // Covers cut-off escapes, a digit that is not hex, and bytes that are no valid UTF-8: FF never
    // occurs in it, and C3 needs a following byte.
    for (const char* bad : {"%", "%4", "%G1", "%FF", "%C3"})
        EXPECT_FALSE(Custom::stringByURLDecoding(bad)) << bad;
}

TEST(SdkHelpers, QueryComponents)
{
    // The last of several equal names wins, so "a" ends as 3 and two members remain.
    Json::Value repeated = Custom::dictionaryFromQueryComponents("a=1&b=2&a=3");
    EXPECT_EQ("3", repeated["a"].asString());
    EXPECT_EQ("2", repeated["b"].asString());
    EXPECT_EQ(2u, repeated.size());

    // The value ends at the second equals sign, and the rest of the pair is dropped.
    Json::Value twoSigns = Custom::dictionaryFromQueryComponents("a=1=2");
    EXPECT_EQ("1", twoSigns["a"].asString());

    // A name without an equals sign is left out, while "b=" is kept with empty text.
    Json::Value bare = Custom::dictionaryFromQueryComponents("a&b=");
    EXPECT_FALSE(bare.isMember("a"));
    EXPECT_EQ("", bare["b"].asString());

    // A pair goes when either its name or its value can't be decoded, without spoiling its
    // neighbours: x fails on its value, %zz on its name, and y stays.
    Json::Value undecodable = Custom::dictionaryFromQueryComponents("x=%FF&y=a+b&%zz=1");
    EXPECT_FALSE(undecodable.isMember("x"));
    EXPECT_EQ("a b", undecodable["y"].asString());
    EXPECT_EQ(1u, undecodable.size());

    EXPECT_TRUE(Custom::dictionaryFromQueryComponents("").empty());
    // A leading question mark isn't stripped and becomes part of the first name, so callers must
    // pass the query without it.
    EXPECT_TRUE(Custom::dictionaryFromQueryComponents("?k=v").isMember("?k"));
}

TEST(SdkHelpers, JsonReadsOnlyAnObjectOrAListAndNothingElse)
{
    EXPECT_EQ(1, Custom::parsingByJson("{\"a\":1}")["a"].asInt());
    EXPECT_TRUE(Custom::jsonObject("[1,2]").isArray());
    // Bare scalars, trailing text, a second document, comments, cut-off input and bytes that are
    // no UTF-8 all give null.
    for (const char* bad :
         {"5", "\"text\"", "true", "null", "{\"a\":1} x", "{\"a\":1}{}", "// c\n{}", "{\"a\":", "", "\xFF"})
        EXPECT_TRUE(Custom::parsingByJson(bad).isNull()) << bad;
    // Input nested this deep must come back as null, without exhausting the stack or letting an
    // exception out.
    EXPECT_TRUE(Custom::parsingByJson(std::string(100000, '[')).isNull());
}

TEST(SdkHelpers, JsonWritingIsCompactUtf8)
{
    Json::Value record(Json::objectValue);
    record["name"] = "\xED\x95\x9C a/b";
    record["list"].append(1);
    record["list"].append(true);
    // jsoncpp keeps members sorted by name, so "list" precedes "name" whatever the order of
    // assignment. The slash and the Korean syllable are written unescaped.
    EXPECT_EQ("{\"list\":[1,true],\"name\":\"\xED\x95\x9C a/b\"}", Custom::getJsonString(record).value_or("?"));
    std::optional<std::vector<uint8_t>> data = Custom::getJsonData(Json::Value(Json::arrayValue));
    ASSERT_TRUE(data);
    EXPECT_EQ(BytesOf("[]"), *data);

    // Capturing starts here so the count covers just the two failures below: a number JSON can't
    // express, and a bare text where an object or list is required.
    testsupport::LogCapture log;
    Json::Value notANumber(Json::objectValue);
    notANumber["x"] = std::nan("");
    EXPECT_FALSE(Custom::getJsonString(notANumber));
    EXPECT_FALSE(Custom::getJsonData(Json::Value("text")));
    EXPECT_EQ(2u, log.Count());
    EXPECT_TRUE(log.Contains("Error Json parsing: "));
}

TEST(SdkHelpers, TextOperations)
{
    EXPECT_EQ("a word here", Custom::stringByStrippingHTML("a <b>word</b> here"));
    // A ">" with no "<" before it is plain text, and a tag needs at least one character between
    // its brackets, so "<>" stays too.
    EXPECT_EQ("x > y", Custom::stringByStrippingHTML("x > y"));
    EXPECT_EQ("a<>b", Custom::stringByStrippingHTML("a<>b"));
    EXPECT_EQ("ab>b", Custom::stringByStrippingHTML("a<<i>b>b")); // from the first "<" to the first ">"
    EXPECT_EQ("<>x", Custom::stringByStrippingHTML("<><b>x"));    // searched again from the start

    // Gives the text behind the token. When nothing follows the token, as with "fix" at the end of
    // "prefix", the result is absent, just as for a token that is missing or empty.
    EXPECT_EQ("fix", Custom::substringFromToken("prefix", "pre").value_or("?"));
    EXPECT_FALSE(Custom::substringFromToken("prefix", "fix"));
    EXPECT_FALSE(Custom::substringFromToken("prefix", "none"));
    EXPECT_FALSE(Custom::substringFromToken("prefix", ""));

    EXPECT_FALSE(Custom::isContained("Kakao", "kakao"));
    EXPECT_TRUE(Custom::isContained("Kakao", "aka"));
    // An empty text counts as not contained, unlike with std::string::find, which would find it at
    // position 0.
    EXPECT_FALSE(Custom::isContained("Kakao", ""));
}

TEST(SdkHelpers, MarkedValuesAreTheTextsAfterTheMarkerUpToAQuote)
{
    using Texts = std::vector<std::string>;
    // The marker matches in any letter case but otherwise exactly, so a second blank or a single
    // quote prevents a match. A value without a closing quote runs to the end of the text. In the
    // last case the search goes on from the start of the first value, not from behind its quote,
    // which is how the second marker inside that value is found.
    const struct {
        const char* text;
        Texts values;
    } cases[] = {
        {"<img src=\"a.png\"><IMG SRC=\"b.png\" alt=\"x\">", {"a.png", "b.png"}},
        {"<img src=\"\">", {""}},
        {"<img  src=\"spaced\"><img src='single'>", {}},
        {"<p>end <img src=\"cut", {"cut"}},
        {"<img src=\"<img src=\"x\">", {"<img src=", "x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.values, Custom::matchesAfterMarker(c.text, "<img src=\"")) << c.text;
    EXPECT_TRUE(Custom::matchesAfterMarker("anything", "").empty());
}

TEST(SdkHelpers, DateIsEightDigitsInTheLocalZone)
{
    // The time is noon UTC on the leap day of 2024.
    EXPECT_EQ("20240229", Custom::getStringfromDate(1709164800.0 + 12 * 3600)); // TZ is UTC in tests
}

TEST(SdkHelpers, IntegerReadingOfNumbersAndTexts)
{
    // Texts are read as blanks, a sign and digits up to the first other character, so "  -12abc"
    // is -12 and "abc" is 0. Fractions are cut towards zero. Values beyond 32 bits stop at the
    // nearest limit, and NaN, null, objects and lists give 0.
    const struct {
        Json::Value value;
        int32_t expected;
    } cases[] = {
        {Json::Value(3), 3},
        {Json::Value("3"), 3},
        {Json::Value("  -12abc"), -12},
        {Json::Value("+7"), 7},
        {Json::Value("abc"), 0},
        {Json::Value(""), 0},
        {Json::Value(2.9), 2},
        {Json::Value(-2.9), -2},
        {Json::Value(true), 1},
        {Json::Value("99999999999"), 2147483647},
        {Json::Value("-99999999999"), -2147483647 - 1},
        {Json::Value(1e300), 2147483647},
        {Json::Value(std::nan("")), 0},
        {Json::Value(), 0},
        {Json::Value(Json::objectValue), 0},
        {Json::Value(Json::arrayValue), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Custom::intValue(c.value)) << c.value.toStyledString();
}

TEST(SdkHelpers, MemberTextIsReadOnlyFromATextMemberOfAnObject)
{
    Json::Value object(Json::objectValue);
    object["name"] = "corva";
    object["empty"] = "";
    object["number"] = 7;
    object["flag"] = true;
    object["nothing"] = Json::Value();
    object["inner"]["name"] = "deep";
    // Members that are not text are absent, never converted: 7 doesn't become "7". Empty text is
    // present. Holders that are no object must be accepted as well, so a reply of an unexpected
    // shape can be read without a type check first.
    const struct {
        Json::Value holder;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {object, "name", std::string("corva")},
        {object, "empty", std::string()},
        {object, "number", std::nullopt},
        {object, "flag", std::nullopt},
        {object, "nothing", std::nullopt},
        {object, "inner", std::nullopt},
        {object, "missing", std::nullopt},
        {Json::Value("name"), "name", std::nullopt},
        {Json::Value(Json::arrayValue), "name", std::nullopt},
        {Json::Value(3), "name", std::nullopt},
        {Json::Value(), "name", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CVJson::MemberText(c.holder, c.key)) << c.key << " of " << c.holder.toStyledString();
    // Member gives null when there is nothing to find, and MemberText accepts null, so nested
    // reads can be chained.
    EXPECT_EQ("deep", CVJson::MemberText(CVJson::Member(object, "inner"), "name"));
    EXPECT_TRUE(CVJson::Member(Json::Value(Json::arrayValue), "name").isNull());
    // A member holding null still counts as held, although MemberText reports it as absent.
    EXPECT_TRUE(CVJson::Holds(object, "nothing"));
    EXPECT_FALSE(CVJson::Holds(object, "missing"));
    EXPECT_FALSE(CVJson::Holds(Json::Value("nothing"), "nothing"));
}

TEST(SdkHelpers, IdsAreReadFromTextsAndWholeNumbersOnly)
{
    // Text passes unchanged, so "0042" keeps its zeros. Whole numbers must be exact over the full
    // signed and unsigned 64-bit ranges, which a detour through double would break. A double
    // counts when it has no fraction: 2.0 gives "2", and 2.5 is refused.
    const struct {
        Json::Value value;
        std::optional<std::string> expected;
    } cases[] = {
        {Json::Value("0042"), std::string("0042")},
        {Json::Value(-7), std::string("-7")},
        {Json::Value(Json::Int64(-9223372036854775807LL - 1)), std::string("-9223372036854775808")},
        {Json::Value(Json::UInt64(18446744073709551615ULL)), std::string("18446744073709551615")},
        {Json::Value(2.0), std::string("2")},
        {Json::Value(2.5), std::nullopt},
        {Json::Value(true), std::nullopt},
        {Json::Value(), std::nullopt},
        {Json::Value(Json::objectValue), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CVJson::TextOrWholeNumber(c.value)) << c.value.toStyledString();
}

} // namespace
