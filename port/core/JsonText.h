#pragma once
// Outside JSON text parsed without exceptions: text jsoncpp throws on is a failed parse
// like any other, and text whose arrays and objects nest deeper than kMaxDepth is refused
// with one log line before jsoncpp reads it (its reader, and the values it builds, recurse
// once per level). Values written on one line.
// Contract: stateless; any thread; never throws.

#include <json/reader.h>

#include <string>

namespace port {

class JsonText {
  public:
    // Deepest nesting of arrays and objects (or of a property list's containers, or of XML
    // elements) read.
    static constexpr int kMaxDepth = 128;

    // Parses with the builder's settings (jsoncpp's defaults without one); false, with the
    // reason in `errors` when given, for text that does not parse. `root` is null then.
    static bool Parse(const std::string& text, Json::Value* root, std::string* errors = nullptr,
                      const Json::CharReaderBuilder* builder = nullptr);
    // With jsoncpp's classic reader, as the engine's JSON parser reads: comments collected,
    // a positive integer past the int range read as unsigned, and after a syntax error
    // `root` keeps what was read before it.
    static bool ParseAsFarAsItReads(const std::string& text, Json::Value* root);
    // Whether the text's arrays and objects (outside strings and comments) nest at most
    // kMaxDepth deep; linear in the text's length.
    static bool NestsWithinLimit(const std::string& text);
    // The value as JSON text without indentation or line breaks.
    static std::string Compact(const Json::Value& value);
};

} // namespace port
