#pragma once
// The SDK's helpers on texts, dictionaries, lists and dates: JSON, URL encoding and
// decoding, tag stripping and query parsing. Stateless; any thread. Absent results are
// std::nullopt (texts) or a null Json::Value (dictionaries and lists).

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Custom {

// The date (seconds since 1970) as "yyyyMMdd" in the device's time zone.
std::string getStringfromDate(double secondsSince1970);

// A dictionary or list as compact UTF-8 JSON. Anything else, or a number JSON cannot
// hold, logs "Error Json parsing: ..." and gives absent.
std::optional<std::vector<uint8_t>> getJsonData(const Json::Value& value);
std::optional<std::string> getJsonString(const Json::Value& value);

// Case-sensitive; an empty text is never contained.
bool isContained(const std::string& text, const std::string& find);
// Whether the bytes read as UTF-8 text.
bool isUTF8(const std::string& bytes);
// What the pattern "(?<=<marker>)[^\"]*" finds, the marker matched without regard to ASCII
// case, in order: each text that follows an occurrence of the marker, up to the next
// '"' or the end.
std::vector<std::string> matchesAfterMarker(const std::string& text, const std::string& marker);
// "+" becomes a space, then "%XX" escapes become bytes; absent for a malformed escape
// or bytes that are not UTF-8.
std::optional<std::string> stringByURLDecoding(const std::string& text);
// "%XX" escapes become bytes, nothing else changes ("+" stays); absent for a malformed
// escape or bytes that are not UTF-8.
std::optional<std::string> stringByReplacingPercentEscapes(const std::string& text);
// Every byte but ASCII letters, digits and "-", "_", ".", "~" becomes "%XX".
std::string stringByURLEncoding(const std::string& text);
// A form value: every byte as it is except the three that would split or alter its field,
// "%", "&" and "+", which become "%25", "%26" and "%2B".
std::string stringByEscapingFormValue(const std::string& text);
// The same over the text's EUC-KR bytes; absent when EUC-KR cannot hold the text.
std::optional<std::string> stringByURLEncodingEuc_kr(const std::string& text);
// Removes "<...>" tags, searching again from the start after each removal.
std::string stringByStrippingHTML(const std::string& text);
// What follows the first occurrence of the token; absent when it does not occur, is
// empty, or nothing follows.
std::optional<std::string> substringFromToken(const std::string& text, const std::string& token);
// A JSON object or list (nothing else at the top, no comments, nothing after); null on
// any error, silently.
Json::Value parsingByJson(const std::string& text);
Json::Value jsonObject(const std::string& text);
// The platform's integer reading of a number or numeric text: numbers truncated, flags
// 0 or 1, texts by their leading blanks, sign and digits; clamped to 32 bits; 0 for
// anything else.
int32_t intValue(const Json::Value& value);
// The platform's text form ("%@") of a value: texts as they are, flags as "1" or "0",
// numbers in decimal; absent for null, lists and dictionaries.
std::optional<std::string> textForm(const Json::Value& value);
// "a=1&b=2" as a dictionary of decoded texts; pieces without "=" and pieces that do
// not decode are skipped; a later key wins.
Json::Value dictionaryFromQueryComponents(const std::string& text);

} // namespace Custom
