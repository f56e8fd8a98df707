/*
 * Picks the log posts out of a server's requests and stores them for a test to read. Take sorts by
 * method and path: a game log must parse as one JSON object before it is stored, while a tracking
 * log is stored with whatever fields it has. An empty optional tells the caller to ask elsewhere,
 * and a filled refusal means the request was recognized but rejected. Parsing is done outside the
 * mutex, which guards just the two lists, and the readers return copies.
 */
#include "tests/support/net/publisher/FakeLogService.h"

#include "tests/support/net/FakeCipher.h"

#include <algorithm>
#include <json/json.h>

#include <memory>
#include <sstream>

namespace testsupport {
namespace {

constexpr const char* kBodyField = "body";
constexpr const char* kTrackingSuffix = "/tr";

std::optional<Json::Value> ParseObject(const std::string& text)
{
    Json::CharReaderBuilder builder;
    // The reader takes its settings from the builder, so strict mode has to be set before
    // newCharReader.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // Valid JSON that is not an object, such as [1], is refused too.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors) || !value.isObject())
        return std::nullopt;
    return value;
}

// "/<type>/tr" gives "<type>"; anything else gives nothing.
std::optional<std::string> TrackingType(const std::string& path)
{
    const std::string suffix = kTrackingSuffix;
    // The type needs at least one character: "/tr" and "//tr" are too short, "/a/tr" passes.
    if (path.size() <= suffix.size() + 1 || path[0] != '/' ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    // For "/click/tr" this takes 9 - 3 - 1 = 5 characters from index 1, "click".
    std::string type = path.substr(1, path.size() - suffix.size() - 1);
    if (type.find('/') != std::string::npos)
        return std::nullopt;
    return type;
}

// A form value as a web server reads it: "+" is a space, "%XX" a byte.
std::string FormDecoded(std::string value)
{
    // Must come before the percent-decoding, or an escaped plus would turn into a space: "a+b%2Bc"
    // has to give "a b+c".
    std::replace(value.begin(), value.end(), '+', ' ');
    return FakeCipher::PercentDecode(value);
}

// Splits before decoding, so an escaped "&" or "=" stays inside its value. Names are not decoded,
// repeats are kept, and "a=1&b" gives b an empty value.
std::vector<std::pair<std::string, std::string>> OrderedFields(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::istringstream pieces(body);
    std::string piece;
    while (std::getline(pieces, piece, '&')) {
        size_t equals = piece.find('=');
        if (equals == std::string::npos)
            fields.emplace_back(piece, "");
        else
            fields.emplace_back(piece.substr(0, equals), FormDecoded(piece.substr(equals + 1)));
    }
    return fields;
}

// The record of a body that is the one form field "body" holding a JSON object.
std::optional<Json::Value> GameLogRecord(const std::string& body)
{
    const std::vector<std::pair<std::string, std::string>> fields = OrderedFields(body);
    // An unescaped "&" inside the JSON makes a second field and so fails here.
    if (fields.size() != 1 || fields[0].first != kBodyField)
        return std::nullopt;
    return ParseObject(fields[0].second);
}

} // namespace

std::vector<std::string> FakeTrackingLog::Names() const
{
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    return names;
}

std::string FakeTrackingLog::Field(const std::string& name) const
{
    // With a repeated name the first value sent wins.
    for (const auto& field : fields)
        if (field.first == name)
            return field.second;
    return "(absent)";
}

std::optional<FakeLogService::Taken> FakeLogService::Take(const FakeRequestRecord& record)
{
    if (record.method != "POST")
        return std::nullopt;
    if (record.path == kGameLogPath) {
        std::optional<Json::Value> log = GameLogRecord(record.body);
        if (!log)
            return Taken{"", "a game log that is not one JSON record in the form field \"body\""};
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gameLogs.push_back(*log);
        return Taken{"{\"resCode\":0}", ""};
    }
    std::optional<std::string> type = TrackingType(record.path);
    if (!type)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trackingLogs.push_back(FakeTrackingLog{*type, OrderedFields(record.body)});
    return Taken{"", ""};
}

std::vector<Json::Value> FakeLogService::GameLogs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_gameLogs;
}

std::vector<FakeTrackingLog> FakeLogService::TrackingLogs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_trackingLogs;
}

} // namespace testsupport
