/*
 * Guards jsoncpp against deep nesting and exceptions. Both parsing methods first scan the raw text
 * with NestsWithinLimit and hand it to a reader only if it passes, then turn a thrown exception
 * into a failed result. They differ on failure: Parse resets the root to null, while
 * ParseAsFarAsItReads leaves in it what the reader stored. Compact goes the other way, from value
 * to text.
 */
#include "port/core/JsonText.h"

#include "port/core/PlatformLog.h"

#include <json/writer.h>

#include <memory>

namespace port {
namespace {

// Where the comment starting at `at` ("//" to the end of its line, or "/* ... */") ends;
// `at` itself when there is none.
size_t AfterComment(const std::string& text, size_t at)
{
    if (at + 1 >= text.size() || text[at] != '/')
        return at;
    if (text[at + 1] == '/') {
        // The line break is not part of the comment: for "//a" and a newline, starting at 0, the
        // result is 3, the index of the newline.
        const size_t end = text.find_first_of("\r\n", at + 2);
        return end == std::string::npos ? text.size() : end;
    }
    if (text[at + 1] == '*') {
        const size_t end = text.find("*/", at + 2);
        return end == std::string::npos ? text.size() : end + 2;
    }
    return at;
}

// False, with the reason and one line, when the text nests too deep.
bool RefuseDeep(const std::string& text, std::string* reason)
{
    if (JsonText::NestsWithinLimit(text))
        return false;
    *reason = "nested deeper than " + std::to_string(JsonText::kMaxDepth) + " levels";
    PlatformLog::Write(("JsonText : a document " + *reason + " is refused").c_str());
    return true;
}

// Parses with `builder`; false, with the reason, when the text nests too deep, does not
// parse or makes jsoncpp throw.
bool Read(const std::string& text, Json::Value* root, std::string* reason, const Json::CharReaderBuilder& builder)
{
    // A true answer means the text was refused, with the reason filled in and the log line
    // written.
    if (RefuseDeep(text, reason))
        return false;
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        return reader->parse(text.data(), text.data() + text.size(), root, reason);
    } catch (const std::exception& error) {
        *reason = error.what();
    }
    return false;
}

} // namespace

bool JsonText::Parse(const std::string& text, Json::Value* root, std::string* errors,
                     const Json::CharReaderBuilder* builder)
{
    std::string reason;
    if (Read(text, root, &reason, builder ? *builder : Json::CharReaderBuilder()))
        return true;
    *root = Json::Value();
    if (errors)
        *errors = reason;
    return false;
}

bool JsonText::ParseAsFarAsItReads(const std::string& text, Json::Value* root)
{
    std::string reason;
    // The root is left untouched here, unlike after a refusal in Parse.
    if (RefuseDeep(text, &reason))
        return false;
    try {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Json::Reader reader;
        return reader.parse(text.data(), text.data() + text.size(), *root, true);
#pragma GCC diagnostic pop
    } catch (const std::exception&) {
        return false;
    }
}

bool JsonText::NestsWithinLimit(const std::string& text)
{
    int depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            // Brackets inside strings do not count. A backslash skips the character after it, so
            // an escaped quote does not end the string. An unclosed string runs to the end of the
            // text.
            for (++at; at < text.size() && text[at] != '"'; ++at)
                if (text[at] == '\\')
                    ++at;
        } else if (c == '/') {
            const size_t end = AfterComment(text, at);
            // The loop's own increment then lands on the first character after the comment. A lone
            // slash moves nothing.
            if (end > at)
                at = end - 1;
        } else if (c == '[' || c == '{') {
            // The 128th open level passes and the 129th ends the scan.
            if (++depth > kMaxDepth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets never take the depth below zero, which would let later text
            // nest past the limit.
            --depth;
        }
    }
    return true;
}

std::string JsonText::Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace port
