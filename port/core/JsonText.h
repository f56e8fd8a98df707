#pragma once
// Outside JSON text parsed without exceptions: jsoncpp throws when text nests deeper than
// its stack limit; here that is a failed parse like any other. Values written on one line.
// Contract: stateless; any thread; never throws.

#include <json/reader.h>

#include <string>

namespace port {

class JsonText {
  public:
    // Parses with the builder's settings (jsoncpp's defaults without one); false, with the
    // reason in `errors` when given, for text that does not parse.
    static bool Parse(const std::string& text, Json::Value* root, std::string* errors = nullptr,
                      const Json::CharReaderBuilder* builder = nullptr);
    // The value as JSON text without indentation or line breaks.
    static std::string Compact(const Json::Value& value);
};

} // namespace port
