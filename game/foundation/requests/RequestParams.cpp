/*
 * Holds a request's parameters as an ordered list and converts it from query text and to JSON or
 * query text. Pairs enter the list through Set, which keeps each name unique in what is written
 * out. FromQuery takes text as it stands while ToQuery percent-encodes, so text written by ToQuery
 * is read back with FromEncodedQuery.
 */
#include "game/foundation/requests/RequestParams.h"

#include "engine/platform/net/VtJSONWriter.h"
#include "engine/platform/system/VtString.h"
#include "game/foundation/player/UserDataManager.h"

#include <cstdlib>

namespace {

std::string Encoded(const std::string& text)
{
    char* encoded = VtString_URLEncode(text.c_str());
    std::string out = encoded ? encoded : "";
    std::free(encoded);
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A '%' without two hex digits after it stays as it is.
std::string Decoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text before they are read. In "%4G" the high digit is 4
        // but the low one is -1, so the '%' is copied and the next rounds copy "4" and "G".
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            // For "%2F" the digits are 2 and 15, giving 2 * 16 + 15 = 47, the code of '/'.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

RequestParams RequestParams::ForPlayer()
{
    const UserDataManager* player = UserDataManager::GetInstance();
    RequestParams params;
    params.SetInt("seq", player->GetUserSeq()).Set("email", player->GetEmail());
    return params;
}

RequestParams& RequestParams::Set(const char* name, const char* value)
{
    // A null name is stored as the empty name and a null value as empty text, so a pair is kept in
    // either case.
    std::string key = name ? name : "";
    std::string text = value ? value : "";
    for (Pair& pair : m_pairs) {
        if (pair.first == key) {
            pair.second = text;
            return *this;
        }
    }
    m_pairs.emplace_back(key, text);
    return *this;
}

RequestParams& RequestParams::SetInt(const char* name, int value)
{
    return Set(name, std::to_string(value).c_str());
}

RequestParams& RequestParams::SetIntList(const char* name, const std::vector<int>& values)
{
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            joined += ".";
        joined += std::to_string(values[i]);
    }
    // An empty list still sets the parameter, with empty text.
    return Set(name, joined.c_str());
}

RequestParams RequestParams::FromQuery(const char* query)
{
    RequestParams params;
    std::string name;
    std::string value;
    bool inValue = false;
    for (const char* p = query ? query : ""; *p; ++p) {
        if (*p == '?')
            continue;
        if (*p == '=') {
            inValue = true;
        } else if (*p == '&') {
            params.Set(name.c_str(), value.c_str());
            name.clear();
            value.clear();
            inValue = false;
        } else {
            (inValue ? value : name).push_back(*p);
        }
    }
    // The last pair has no "&" to store it: "a=1&b" adds "b" with an empty value here, while
    // "a=1&" leaves no name and adds nothing.
    if (!name.empty())
        params.Set(name.c_str(), value.c_str());
    return params;
}

RequestParams RequestParams::FromEncodedQuery(const char* query)
{
    const RequestParams raw = FromQuery(query);
    RequestParams params;
    // Decoding after the split keeps an escaped "%26" inside its value; decoded earlier, it would
    // end the pair.
    for (const Pair& pair : raw.Pairs())
        params.Set(Decoded(pair.first).c_str(), Decoded(pair.second).c_str());
    return params;
}

std::string RequestParams::ToJson() const
{
    VtJSONWriter writer;
    for (const Pair& pair : m_pairs)
        writer.SetString(pair.first.c_str(), pair.second.c_str());
    // The writer's text is the caller's to free, so it is copied first.
    char* text = writer.ToString();
    std::string json = text;
    std::free(text);
    return json;
}

std::string RequestParams::ToQuery() const
{
    std::string query;
    for (const Pair& pair : m_pairs)
        query += (query.empty() ? "?" : "&") + Encoded(pair.first) + "=" + Encoded(pair.second);
    return query;
}
