/*
 * Converts between texts, JSON values and encoded forms. The public functions are mostly thin
 * layers over a few private ones: both percent decoders share PercentDecoded, the URL encoders end
 * in PercentEncodeBytes, and getJsonData takes its bytes from getJsonString. Decoding ends with a
 * UTF-8 check, so what dictionaryFromQueryComponents stores is valid UTF-8. JSON is checked by
 * WhyNotJson before it is written, and parsed text passes only with an object or list at the top.
 */
#include "sdk/core/Custom.h"

#include "port/core/DeviceInfo.h"
#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"
#include "port/core/PlatformLog.h"

#include <algorithm>
#include <json/json.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iconv.h>
#include <limits>
#include <memory>

namespace Custom {
namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

// Works byte by byte, so a multi-byte character becomes several escapes. The unsigned type
// matters: a negative char shifted right would index outside kDigits. "/" is 0x2F, giving digits 2
// and 15, hence "%2F".
std::string PercentEncodeBytes(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (IsUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 0x0F]);
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a lead byte, gathers six bits from each continuation byte, then checks the code point. E2
// 82 AC starts as 2, becomes 0x82, then 0x20AC, which is valid.
bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text; this keeps the loop below from
        // reading past the end.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values beyond Unicode and surrogates. C0 80 decodes to 0, below
        // the 0x80 that a two-byte form must reach.
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// "%XX" escapes become bytes ("+" a space when asked); absent for a malformed escape
// or bytes that are not UTF-8.
std::optional<std::string> PercentDecoded(const std::string& text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Looks at the raw text, so an escaped plus ("%2B") stays a plus even when plusIsSpace is
        // set.
        if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else if (c == '%') {
            // A digit missing at the end of the text counts as a bad one, so "%4" is refused
            // without reading past the end.
            int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            // Skips the two digits; the loop's own step skips the "%".
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    if (!IsValidUtf8(out))
        return std::nullopt;
    return out;
}

// The reason a value cannot be written as JSON, or empty.
std::string WhyNotJson(const Json::Value& value)
{
    if (value.isDouble() && !std::isfinite(value.asDouble()))
        return "Invalid number value in JSON write";
    // Searches depth first and returns the first reason found. Texts, numbers and null have no
    // members, so the recursion ends there.
    for (const Json::Value& member : value) {
        std::string why = WhyNotJson(member);
        if (!why.empty())
            return why;
    }
    return "";
}

} // namespace

std::string getStringfromDate(double secondsSince1970)
{
    const std::tm parts = port::DeviceInfo::LocalTime(secondsSince1970);
    // Eight digits and the terminator fit for a four-digit year.
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &parts);
    return text;
}

std::optional<std::vector<uint8_t>> getJsonData(const Json::Value& value)
{
    std::optional<std::string> text = getJsonString(value);
    if (!text)
        return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> getJsonString(const Json::Value& value)
{
    // The top-level type is checked first, because the writer itself would accept a bare number or
    // text.
    std::string why = value.isObject() || value.isArray() ? WhyNotJson(value) : "Invalid top-level type in JSON write";
    if (!why.empty()) {
        port::PlatformLog::Write(("Error Json parsing: " + why).c_str());
        return std::nullopt;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool isContained(const std::string& text, const std::string& find)
{
    // std::string::find reports an empty text at position 0, so that case is excluded explicitly.
    return !find.empty() && text.find(find) != std::string::npos;
}

bool isUTF8(const std::string& bytes)
{
    return IsValidUtf8(bytes);
}

std::vector<std::string> matchesAfterMarker(const std::string& text, const std::string& marker)
{
    std::vector<std::string> matches;
    // An empty marker would match without moving forward, and the loop below would not end.
    if (marker.empty())
        return matches;
    auto sameLetter = [](char a, char b) {
        // std::tolower is undefined for negative values, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    auto from = text.begin();
    for (;;) {
        from = std::search(from, text.end(), marker.begin(), marker.end(), sameLetter);
        if (from == text.end())
            return matches;
        // Moves past the marker only, not past the text that follows it, so a marker inside a
        // match starts a match of its own: with marker "u=", the text "u=xu=y" gives "xu=y" and
        // "y".
        from += static_cast<std::ptrdiff_t>(marker.size());
        matches.emplace_back(from, std::find(from, text.end(), '"'));
    }
}

std::optional<std::string> stringByURLDecoding(const std::string& text)
{
    return PercentDecoded(text, true);
}

std::optional<std::string> stringByReplacingPercentEscapes(const std::string& text)
{
    return PercentDecoded(text, false);
}

std::string stringByURLEncoding(const std::string& text)
{
    return PercentEncodeBytes(text);
}

std::string stringByEscapingFormValue(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char byte : text) {
        switch (byte) {
        case '%':
            escaped += "%25";
            break;
        case '&':
            escaped += "%26";
            break;
        case '+':
            escaped += "%2B";
            break;
        default:
            escaped += byte;
        }
    }
    return escaped;
}

// Converts to EUC-KR first, then escapes the resulting bytes. The Hangul syllable U+AC00 is three
// bytes in UTF-8 and B0 A1 in EUC-KR, so it becomes "%B0%A1".
std::optional<std::string> stringByURLEncodingEuc_kr(const std::string& text)
{
    iconv_t converter = iconv_open("EUC-KR", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // iconv takes a pointer to non-const input, so it works on a copy.
    std::string input = text;
    // Ample room: a character takes at most two bytes in EUC-KR and at least one in UTF-8.
    std::string output(text.size() * 2 + 16, '\0');
    char* in = &input[0];
    size_t inLeft = input.size();
    char* out = &output[0];
    size_t outLeft = output.size();
    size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Closed before the result is examined, so success and failure both release the converter.
    iconv_close(converter);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    // iconv lowers outLeft by what it writes; the difference is the length of the result.
    output.resize(output.size() - outLeft);
    return PercentEncodeBytes(output);
}

std::string stringByStrippingHTML(const std::string& text)
{
    std::string current = text;
    for (;;) {
        size_t open = current.find('<');
        size_t close = std::string::npos;
        while (open != std::string::npos) {
            // A "<" directly followed by ">" is not a tag and stays; the search moves on to the
            // next "<".
            if (open + 1 < current.size() && current[open + 1] != '>') {
                close = current.find('>', open + 1);
                if (close != std::string::npos)
                    break;
            }
            open = current.find('<', open + 1);
        }
        if (open == std::string::npos || close == std::string::npos)
            return current;
        // Each pass removes at least three characters, so the loop ends. In "a<b>c" open is 1 and
        // close is 3; three characters go and "ac" remains.
        current.erase(open, close - open + 1);
    }
}

std::optional<std::string> substringFromToken(const std::string& text, const std::string& token)
{
    if (token.empty())
        return std::nullopt;
    size_t found = text.find(token);
    if (found == std::string::npos || found + token.size() >= text.size())
        return std::nullopt;
    return text.substr(found + token.size());
}

Json::Value parsingByJson(const std::string& text)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Must follow strictMode, which turns the rejection of duplicate keys on.
    builder["rejectDupKeys"] = false;
    Json::Value root;
    if (!port::JsonText::Parse(text, &root, nullptr, &builder))
        return Json::Value();
    return root.isObject() || root.isArray() ? root : Json::Value();
}

Json::Value jsonObject(const std::string& text)
{
    return parsingByJson(text);
}

int32_t intValue(const Json::Value& value)
{
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    if (value.isBool())
        return value.asBool() ? 1 : 0;
    if (value.isNumeric()) {
        // A number that cannot be read as a double counts as 0. Clamping comes before the cast,
        // since casting an out-of-range double to an integer is undefined.
        const double number = std::trunc(port::JsonNumber::Real(value).value_or(0));
        return std::isnan(number) ? 0 : static_cast<int32_t>(std::clamp(number, kLowest, kHighest));
    }
    if (!value.isString())
        return 0;
    const std::string text = value.asString();
    size_t at = text.find_first_not_of(" \t\n\r\f\v");
    if (at == std::string::npos)
        return 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    double magnitude = 0;
    // Stops at the first non-digit or once the magnitude passes the 32-bit maximum, so long digit
    // runs cannot grow further. " -12abc" gives -12; "4294967296" ends at 2147483647 after the
    // clamp.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && magnitude <= kHighest; ++at)
        magnitude = magnitude * 10 + (text[at] - '0');
    return static_cast<int32_t>(std::clamp(negative ? -magnitude : magnitude, kLowest, kHighest));
}

std::optional<std::string> textForm(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isBool())
        return std::string(value.asBool() ? "1" : "0");
    // Integers are tried before the "%.15g" form, which would round those with more than 15
    // digits.
    if (std::optional<std::string> whole = port::JsonNumber::IntegerText(value))
        return whole;
    if (const std::optional<double> number = port::JsonNumber::Real(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", *number);
        return std::string(text);
    }
    return std::nullopt;
}

Json::Value dictionaryFromQueryComponents(const std::string& text)
{
    Json::Value pairs(Json::objectValue);
    size_t start = 0;
    // The "<=" admits an empty last piece after a trailing "&"; having no "=", it is skipped.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        const std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        size_t equals = piece.find('=');
        if (equals != std::string::npos) {
            // The value ends at a second "=", so "a=1=2" gives "a" the value "1". Splitting comes
            // before decoding, so "%26" and "%3D" inside a value do not divide it.
            size_t second = piece.find('=', equals + 1);
            std::optional<std::string> key = stringByURLDecoding(piece.substr(0, equals));
            std::optional<std::string> value = stringByURLDecoding(
                piece.substr(equals + 1, second == std::string::npos ? second : second - equals - 1));
            if (key && value)
                pairs[*key] = *value;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pairs;
}

} // namespace Custom
