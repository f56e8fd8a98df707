/*
 * Checks what VtJSONParser returns and logs for good, mistyped, missing and broken input, and what
 * text VtJSONWriter produces. A failed read answers -1 or null and, when a document is held, logs
 * a line; a parser that holds nothing gives the same answers silently. Nested objects, arrays and
 * items come back as new parsers that the caller must delete, and returned strings must be freed.
 * The writer tests compare the text directly or parse it again.
 */
#include "engine/platform/net/VtJSONParser.h"
#include "engine/platform/net/VtJSONWriter.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char* const kWrongType = "VtJSONParser :  incorrect value data type.";
// Differs from the line above by a single space after the colon. GetObject logs this form and the
// other getters tested here log the two-space form, so the constants cannot be merged.
const char* const kWrongTypeObject = "VtJSONParser : incorrect value data type.";

// The numbers sit on either side of the integer limits: big is 2^40, too large for 32 bits but
// fine for 64, and huge is 2^64 - 1, too large for a signed 64-bit value.
const char* const kDocument =
    "{\"count\": 5, \"name\": \"abc\", \"real\": 1.5, \"big\": 1099511627776, \"neg\": -3,"
    " \"flag\": true, \"huge\": 18446744073709551615, \"obj\": {\"a\": 1}, \"arr\": [{\"x\": 1}, 2]}";

// Takes ownership of the text: it is copied first and then freed. A null becomes "(null)", so a
// comparison fails readably instead of crashing, and free accepts null.
std::string Taken(char* text)
{
    std::string out = text ? text : "(null)";
    std::free(text);
    return out;
}

std::string Styled(VtJSONParser& parser)
{
    return Taken(parser.ToStyledString());
}

TEST(JsonParser, GetIntAcceptsOnlyIntegersWithin32Bits)
{
    struct Case {
        const char* name;
        int expected;
        bool logged;
    };
    // Since -1 could also be a stored value, the log line is what marks a refusal. The real number
    // 1.5 is refused here, not cut to 1.
    const Case cases[] = {
        {"count", 5, false}, {"neg", -3, false}, {"name", -1, true}, {"real", -1, true},
        {"big", -1, true},   {"flag", -1, true}, {"huge", -1, true}, {"missing", -1, true},
    };
    VtJSONParser parser;
    parser.Parse(kDocument);
    for (const Case& c : cases) {
        // A new capture for each case, so the count covers this one read.
        testsupport::LogCapture log;
        EXPECT_EQ(c.expected, parser.GetInt(c.name)) << c.name;
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count()) << c.name;
        if (c.logged) {
            EXPECT_EQ(kWrongType, log.Lines().at(0));
        }
    }
}

TEST(JsonParser, GetInt64ReadsNumbersAndRefusesTheRest)
{
    struct Case {
        const char* name;
        int64_t expected;
        bool logged;
    };
    // Unlike GetInt, GetInt64 accepts the real number and drops its fraction: 1.5 gives 1 without
    // a log line.
    const Case cases[] = {
        {"big", 1099511627776LL, false},
        {"count", 5, false},
        {"real", 1, false},
        {"huge", -1, true},
        {"name", -1, true},
        {"missing", -1, true},
    };
    VtJSONParser parser;
    parser.Parse(kDocument);
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_EQ(c.expected, parser.GetInt64(c.name)) << c.name;
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count()) << c.name;
    }
}

TEST(JsonParser, GetStringCopiesStringsOnly)
{
    VtJSONParser parser;
    parser.Parse(kDocument);
    EXPECT_EQ("abc", Taken(parser.GetString("name")));
    testsupport::LogCapture log;
    EXPECT_EQ(nullptr, parser.GetString("count"));
    EXPECT_EQ(nullptr, parser.GetString("missing"));
    EXPECT_EQ((std::vector<std::string>{kWrongType, kWrongType}), log.Lines());
}

TEST(JsonParser, ObjectsAndArraysComeOutAsIndependentParsers)
{
    VtJSONParser parser;
    parser.Parse(kDocument);
    std::unique_ptr<VtJSONParser> object(parser.GetObject("obj"));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(1, object->GetInt("a"));

    std::unique_ptr<VtJSONParser> array(parser.GetArray("arr"));
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(2, array->GetArraySize());
    // Item 0 is the object {"x": 1}. It is read through a parser that itself came from another
    // parser, and each of the three has its own owner.
    std::unique_ptr<VtJSONParser> item(array->GetArrayItem(0));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(1, item->GetInt("x"));
}

TEST(JsonParser, WrongOrMissingMembersGiveNullAndLeaveTheDocumentAlone)
{
    VtJSONParser parser;
    parser.Parse(kDocument);
    // Looking up a missing name through jsoncpp's non-const operator[] adds a null member.
    // Comparing the text before and after shows that failed reads leave no such member behind.
    const std::string before = Styled(parser);
    testsupport::LogCapture log;

    EXPECT_EQ(nullptr, parser.GetObject("arr"));
    EXPECT_EQ(nullptr, parser.GetObject("missing"));
    EXPECT_EQ(nullptr, parser.GetArray("obj"));
    EXPECT_EQ(nullptr, parser.GetArray("missing"));

    EXPECT_EQ((std::vector<std::string>{kWrongTypeObject, kWrongTypeObject, kWrongType, kWrongType}), log.Lines());
    EXPECT_EQ(before, Styled(parser));
}

TEST(JsonParser, ArrayItemsThatAreNotObjectsOrOutOfRangeGiveNullWithoutGrowing)
{
    VtJSONParser parser;
    parser.Parse("[{\"x\": 1}, 2]");
    // Index 1 holds the number 2, which is not an object; 2 is just past the end, and the others
    // are far outside. Indexing a non-const jsoncpp array past its end would enlarge it, which the
    // size check below would show.
    for (int index : {1, 2, 1000000, -1}) {
        testsupport::LogCapture log;
        EXPECT_EQ(nullptr, parser.GetArrayItem(index)) << index;
        EXPECT_EQ((std::vector<std::string>{kWrongType}), log.Lines()) << index;
    }
    EXPECT_EQ(2, parser.GetArraySize());

    parser.Parse("7");
    EXPECT_EQ(nullptr, parser.GetArrayItem(0));
}

TEST(JsonParser, MemberReadsOnArraysBareValuesAndBrokenTextNeverThrow)
{
    // An array, a bare string, a bare number, an object cut short, empty text and a stray word.
    // jsoncpp throws when a member is asked of a value that is neither an object nor null, and an
    // escaped exception would fail the test.
    for (const char* text : {"[1, 2]", "\"bare\"", "1099511627776", "{\"b\": 1,", "", "nonsense"}) {
        VtJSONParser parser;
        parser.Parse(text);
        EXPECT_EQ(-1, parser.GetInt("a")) << text;
        EXPECT_EQ(-1, parser.GetInt64("a")) << text;
        EXPECT_EQ(nullptr, parser.GetString("a")) << text;
        EXPECT_EQ(nullptr, parser.GetObject("a")) << text;
        EXPECT_EQ(nullptr, parser.GetArray("a")) << text;
        std::free(parser.ToStyledString());
    }
}

// Text nested past the limit is refused before jsoncpp reads it: nothing is held, with one
// line; text cut short keeps what was read before the cut, as the classic reader leaves it.
TEST(JsonParser, DeepTextHoldsNothingAndCutTextKeepsWhatWasRead)
{
    VtJSONParser parser;
    testsupport::LogCapture log;
    // A recursive reader uses stack for every level, so 200000 open brackets could exhaust it. The
    // depth has to be checked before parsing.
    parser.Parse((std::string(200000, '[') + std::string(200000, ']')).c_str());
    EXPECT_EQ(0, parser.GetArraySize());
    EXPECT_EQ(1u, log.Count("JsonText : a document nested deeper than 128 levels is refused"));

    // The same parser takes new text after the refusal. The cut falls inside "c", by which time
    // "b" has been read.
    parser.Parse("{\"b\": 7, \"c\": [1, 2");
    EXPECT_EQ(7, parser.GetInt("b"));
}

// Nothing has been parsed, so the answers match those of a failed read but no line is logged, and
// the styled text is a plain null.
TEST(JsonParser, NothingHeldAnswersQuietly)
{
    VtJSONParser parser;
    testsupport::LogCapture log;
    EXPECT_EQ(-1, parser.GetInt("a"));
    EXPECT_EQ(-1, parser.GetInt64("a"));
    EXPECT_EQ(nullptr, parser.GetObject("a"));
    EXPECT_EQ(nullptr, parser.GetArrayItem(0));
    EXPECT_EQ(0, parser.GetArraySize());
    EXPECT_EQ("null\n", Styled(parser));
    EXPECT_EQ(0u, log.Count());
}

TEST(JsonParser, NullInputIsLoggedAndKeepsTheHeldValue)
{
    VtJSONParser parser;
    parser.Parse("{\"a\": 4}");
    testsupport::LogCapture log;
    parser.Parse(nullptr);
    EXPECT_EQ((std::vector<std::string>{"VtJSONParser :  Error! Input data is NULL."}), log.Lines());
    EXPECT_EQ(4, parser.GetInt("a"));
}

TEST(JsonWriter, MembersComeOutSortedWithThreeSpaceIndent)
{
    VtJSONWriter writer;
    // Set before alpha yet printed after it, because members are ordered by name and not by
    // insertion.
    writer.SetInt("zeta", 1);
    writer.SetString("alpha", "x");
    EXPECT_EQ("{\n   \"alpha\" : \"x\",\n   \"zeta\" : 1\n}\n", Taken(writer.ToString()));
}

TEST(JsonWriter, AppendingTwiceGivesTwoElementsAndChildrenAreCopies)
{
    VtJSONWriter element;
    element.SetInt("n", 1);
    VtJSONWriter list;
    list.Append(element);
    // Changing the element after each use shows that copies are taken: the list must keep 1 and
    // then 2, and the later 3 must not reach root.
    element.SetInt("n", 2);
    list.Append(element);

    VtJSONWriter root;
    root.SetChild("list", list);
    element.SetInt("n", 3);

    VtJSONParser parser;
    // The temporary string lives until the end of this statement, so the pointer stays valid while
    // Parse reads it.
    parser.Parse(Taken(root.ToString()).c_str());
    std::unique_ptr<VtJSONParser> array(parser.GetArray("list"));
    ASSERT_NE(nullptr, array);
    ASSERT_EQ(2, array->GetArraySize());
    std::unique_ptr<VtJSONParser> first(array->GetArrayItem(0));
    std::unique_ptr<VtJSONParser> second(array->GetArrayItem(1));
    EXPECT_EQ(1, first->GetInt("n"));
    EXPECT_EQ(2, second->GetInt("n"));
}

TEST(JsonWriter, MixingObjectAndArrayFormsIsRefusedWithALogLine)
{
    VtJSONWriter element;
    VtJSONWriter array;
    // An element in which nothing was set is appended as null, hence the "[ null ]" expected
    // below.
    array.Append(element);
    VtJSONWriter object;
    object.SetInt("a", 1);

    testsupport::LogCapture log;
    // Once a writer has become an array or an object it stays one. Each mismatched call logs one
    // line and changes nothing.
    array.SetInt("b", 2);
    object.Append(element);
    EXPECT_EQ(2u, log.Count());
    EXPECT_EQ("[ null ]\n", Taken(array.ToString()));
    EXPECT_EQ("{\n   \"a\" : 1\n}\n", Taken(object.ToString()));
}

} // namespace
