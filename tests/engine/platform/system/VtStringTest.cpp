/*
 * Tests the text conversions: URL encoding, decoding UTF-8 into code units, and encoding code
 * points back, singly or as an array appended to existing text. The decoder and the array encoder
 * take explicit sizes, so much of the checking is about stopping in time, without a partial
 * character and without writing past the end.
 */
#include "engine/platform/system/VtString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes over the returned C allocation and frees it after copying. A null result becomes a
// readable marker, and freeing null is harmless.
std::string Encoded(const char* text)
{
    char* encoded = VtString_URLEncode(text);
    std::string out = encoded ? encoded : "(null)";
    std::free(encoded);
    return out;
}

TEST(UrlEncode, KeepsTheSafeSetAndEncodesEverythingElse)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Bytes from 0x80 up must be treated as unsigned, so that 0xFF gives two hex digits. The
    // digits are upper case.
    const Case cases[] = {
        {"a b", "a%20b"},
        {"~", "%7E"},
        {"user@mail_box", "user@mail_box"},
        {"AZaz09-./:\\", "AZaz09-./:\\"},
        {"k+v=w&x", "k%2Bv%3Dw%26x"},
        {"%", "%25"},
        {"\xC3\xA9\xFF\x80", "%C3%A9%FF%80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.encoded, Encoded(c.text)) << c.text;
}

TEST(UrlEncode, NullTextGivesNull)
{
    EXPECT_EQ(nullptr, VtString_URLEncode(nullptr));
}

TEST(UrlEncode, WorstCaseFillsTheWholeBuffer)
{
    // Each 0x80 grows to three characters, so 1000 bytes give 3000, and position 2994 starts the
    // last two triples.
    const std::string text(1000, '\x80');
    std::string encoded = Encoded(text.c_str());
    ASSERT_EQ(3000u, encoded.size());
    EXPECT_EQ("%80%80", encoded.substr(2994));
}

std::vector<unsigned int> Decode(const std::string& bytes, int capacity = 64)
{
    // One slot beyond the capacity holds a marker value. If the decoder writes too far, the marker
    // changes and the check below fails.
    std::vector<unsigned int> out(static_cast<size_t>(capacity) + 1, 0xDEADu);
    int n = VtString_UTF8ToUnicode(static_cast<int>(bytes.size()), bytes.data(), out.data(), capacity);
    EXPECT_EQ(0xDEADu, out[static_cast<size_t>(capacity)]) << "wrote past the capacity";
    out.resize(static_cast<size_t>(n));
    return out;
}

TEST(Utf8, DecodesOneTwoAndThreeByteSequences)
{
    // The euro sign shows the three-byte sum: E2 82 AC gives 2 * 4096 + 2 * 64 + 44 = 8364, which
    // is 0x20AC.
    EXPECT_EQ((std::vector<unsigned int>{'A', 0xE9, 0x20AC, 0xAC00}), Decode("A\xC3\xA9\xE2\x82\xAC\xEA\xB0\x80"));
}

TEST(Utf8, StopsAtAContinuationByteWhereASequenceShouldStart)
{
    struct Case {
        std::string bytes;
        std::vector<unsigned int> decoded;
    };
    // Some literals are split after the escape because a, b, c and d are hex digits and would be
    // read as part of it.
    const std::vector<Case> cases = {
        {"\x80"
         "abc",
         {}},
        {"\xBF", {}},
        {"ab\x80"
         "cd",
         {'a', 'b'}},
        {"\xC3\xA9\xA9x", {0xE9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.decoded, Decode(c.bytes)) << c.bytes;
}

TEST(Utf8, StopsAtASequenceCutOffByTheEnd)
{
    struct Case {
        std::string bytes;
        std::vector<unsigned int> decoded;
    };
    // A sequence without all its bytes adds nothing to the output, and the units decoded before it
    // are kept.
    const std::vector<Case> cases = {
        {"a\xC3", {'a'}},
        {"a\xE2\x82", {'a'}},
        {"\xE2", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.decoded, Decode(c.bytes)) << c.bytes.size();
}

TEST(Utf8, NeverReadsPastTheByteCount)
{
    // The count ends inside the euro sign; the bytes after it must not complete it.
    const char bytes[] = "x\xE2\x82\xAC";
    unsigned int out[4] = {};
    EXPECT_EQ(1, VtString_UTF8ToUnicode(3, bytes, out, 4));
    EXPECT_EQ('x', out[0]);
}

TEST(Utf8, FourByteLeadIsReadAsThreeBytes)
{
    // F0 9F 98 80 (U+1F600) decodes as one three-byte unit, then the stray 0x80 stops.
    EXPECT_EQ((std::vector<unsigned int>{(0xF0u & 0x0F) * 4096 + (0x9Fu & 0x3F) * 64 + (0x98u & 0x3F)}),
              Decode("\xF0\x9F\x98\x80"));
}

TEST(Utf8, OutputIsBoundedByItsCapacity)
{
    EXPECT_EQ((std::vector<unsigned int>{'a', 'b'}), Decode("abcdef", 2));
    // With capacity 0 the marker is the first slot, so a single write would be noticed.
    EXPECT_TRUE(Decode("abc", 0).empty());
}

TEST(Utf8, EncodesCodePointsByTheirRange)
{
    struct Case {
        unsigned int codePoint;
        const char* bytes;
    };
    // The values sit on both sides of the length limits: 0x7F and 0x80, 0x7FF and 0x800, then
    // 0xFFFF and a four-byte one. 0x110000 lies past the last code point and becomes the
    // replacement character U+FFFD.
    const Case cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        char buffer[kVtString_UTF8MaxBytes];
        // Filling the buffer first proves that the function writes the closing zero itself; the
        // returned length leaves that zero out.
        std::memset(buffer, '#', sizeof buffer);
        int n = VtString_UnicodeToUTF8(c.codePoint, buffer);
        EXPECT_EQ(static_cast<int>(std::strlen(c.bytes)), n) << std::hex << c.codePoint;
        EXPECT_STREQ(c.bytes, buffer) << std::hex << c.codePoint;
    }
}

TEST(Utf8, ArrayAppendsToTheTextAndStopsWhenFull)
{
    const unsigned int codePoints[] = {'!', 0xE9, 0x20AC};
    char buffer[16] = "ab";
    VtString_UnicodeArrayToUTF8(3, codePoints, buffer, sizeof buffer);
    EXPECT_STREQ("ab!\xC3\xA9\xE2\x82\xAC", buffer);

    // Three characters, two bytes for the accented letter and the closing zero fill all six bytes.
    char small[6] = "ab";
    VtString_UnicodeArrayToUTF8(3, codePoints, small, sizeof small);
    EXPECT_STREQ("ab!\xC3\xA9", small); // the euro sign would not fit with its zero
}

TEST(Utf8, RoundTripsTheBasicPlane)
{
    std::vector<unsigned int> codePoints;
    // Starts at 1 because a zero would end the text early. The steps of 97 also land in the
    // surrogate range, so neither direction may treat those values specially.
    for (unsigned int cp = 1; cp < 0x10000; cp += 97)
        codePoints.push_back(cp);
    // Three bytes are the most a code point below 0x10000 needs. The zero fill matters too: the
    // encoder appends, so the buffer must begin as an empty text.
    std::vector<char> text(codePoints.size() * 3 + 1, '\0');
    VtString_UnicodeArrayToUTF8(static_cast<int>(codePoints.size()), codePoints.data(), text.data(), text.size());
    EXPECT_EQ(codePoints, Decode(std::string(text.data()), static_cast<int>(codePoints.size())));
}

} // namespace
