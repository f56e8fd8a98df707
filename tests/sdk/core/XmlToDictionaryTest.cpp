/*
 * Checks how XML is turned into a JSON dictionary, from a string and from an address served by the
 * fake publisher. Expected values are written as JSON and compared as parsed values, so member
 * order and spacing don't matter. Input that can't be read or fetched gives an empty object rather
 * than null, so callers can look up members without checking for failure first.
 */
#include "sdk/core/XMLtoDictionaryModel.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

namespace {

Json::Value Parsed(const std::string& json)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    // The expectation guards the tables themselves: a mistyped expected value fails here and
    // prints its text.
    EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &value, nullptr)) << json;
    return value;
}

Json::Value Read(const std::string& xml)
{
    return XMLtoDictionaryModel::initWithXMLString(xml)->dictionaryFromXML();
}

TEST(XmlToDictionary, MapsElementsAttributesAndTexts)
{
    // An element with neither attributes nor children becomes plain text; with attributes it
    // becomes an object holding "_attribute" and, if there is text, "_value". A name that repeats
    // turns its value into a list. Text isn't kept per element: the "t" before <b> is still
    // pending when "u" arrives, so b reads "tu", whereas text after the last child replaces the
    // children altogether.
    const struct {
        const char* name;
        const char* xml;
        const char* expected;
    } cases[] = {
        {"repeated children become a list, an empty element empty text", "<a><b>1</b><b>2</b><c/></a>",
         R"({"a":{"b":["1","2"],"c":""}})"},
        {"three repeats", "<a><b>1</b><b>2</b><b>3</b></a>", R"({"a":{"b":["1","2","3"]}})"},
        {"attribute and text", R"(<a x="1">t</a>)", R"({"a":{"_attribute":{"x":"1"},"_value":"t"}})"},
        {"attribute without text", R"(<a x="1"/>)", R"({"a":{"_attribute":{"x":"1"}}})"},
        {"text before a child is gathered into it", "<a>t<b>u</b></a>", R"({"a":{"b":"tu"}})"},
        {"text after the children wins over them", "<a><b>u</b>tail</a>", R"({"a":"tail"})"},
        {"bare ampersand with spaces around it", "<a>a & b</a>", R"({"a":"a&b"})"},
        {"escaped ampersand", "<a>a&amp;b</a>", R"({"a":"a&b"})"},
        {"other entities read as written", "<a>&lt;b&gt;</a>", R"({"a":"&lt;b&gt;"})"},
        {"white space around values", "<a>\n  <b>\t v \r\n</b>\n</a>", R"({"a":{"b":"v"}})"},
        {"only white space", "<a>   \n </a>", R"({"a":""})"},
        {"interior white space condensed", "<a>one   two</a>", R"({"a":"one two"})"},
        {"CDATA is skipped", "<a><![CDATA[hidden]]></a>", R"({"a":""})"},
        {"comments and declarations are skipped", "<?xml version=\"1.0\"?><!-- note --><a>v<!-- x --></a>",
         R"({"a":"v"})"},
        {"names keep their prefixes", "<p:a><p:b>1</p:b></p:a>", R"({"p:a":{"p:b":"1"}})"},
        {"unclosed document element", "<a><b>1</b>", "{}"},
        {"not XML", "Service temporarily unavailable", "{}"},
        {"empty", "", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parsed(c.expected), Read(c.xml));
    }
}

TEST(XmlToDictionary, ReadsASignInReply)
{
    const Json::Value reply = Read(testsupport::FakeAccountService::kSignInReply);
    // Values stay text even when they look like numbers, so the error code is compared with "0".
    EXPECT_EQ("0", reply["response"]["errorCode"].asString());
    EXPECT_EQ("1001", reply["response"]["clients"]["cn"].asString());
    EXPECT_EQ("pst", reply["response"]["servers"]["PersistentSignToken"].asString());
}

TEST(XmlToDictionary, ADocumentThatDoesNotParseLogsOneLineWithoutItsText)
{
    testsupport::LogCapture log;
    // The closing tag doesn't match the open token element, so parsing fails after the token was
    // read. The one log line names the class but must not repeat the document.
    EXPECT_EQ(Json::Value(Json::objectValue), Read("<response><token>secret-token</response>"));
    ASSERT_EQ(1u, log.Count());
    EXPECT_TRUE(log.Contains("XMLtoDictionaryModel"));
    EXPECT_FALSE(log.Contains("secret-token"));
    EXPECT_EQ(Json::Value(Json::objectValue), Read(" \n"));
    EXPECT_EQ(1u, log.Count()); // nothing to read is no error
}

TEST(XmlToDictionary, ReadsADocumentFromAnAddress)
{
    testsupport::TestRoots roots;
    testsupport::FakePublisher publisher;
    publisher.QueueReply("GET", "/banner.xml", "<banners><banner id=\"1\">x</banner></banners>");
    const Json::Value read = XMLtoDictionaryModel::initWithURLString(testsupport::FakePublisher::HttpUrl("/banner.xml"))
                                 ->dictionaryFromURL();
    EXPECT_EQ(Parsed(R"({"banners":{"banner":{"_attribute":{"id":"1"},"_value":"x"}}})"), read);

    // With the fake stopped the transfer fails, which must look the same to the caller as a
    // document that doesn't parse.
    publisher.Stop();
    EXPECT_EQ(Json::Value(Json::objectValue),
              XMLtoDictionaryModel::initWithURLString(testsupport::FakePublisher::HttpUrl("/banner.xml"))
                  ->dictionaryFromURL());
}

} // namespace
