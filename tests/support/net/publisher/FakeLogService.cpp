#include "tests/support/net/publisher/FakeLogService.h"

#include <json/json.h>

#include <memory>
#include <sstream>

namespace testsupport {
namespace {

constexpr const char* kBodyField = "body=";
constexpr const char* kTrackingSuffix = "/tr";

std::optional<Json::Value> ParseObject(const std::string& text)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors) || !value.isObject())
        return std::nullopt;
    return value;
}

// "/<type>/tr" gives "<type>"; anything else gives nothing.
std::optional<std::string> TrackingType(const std::string& path)
{
    const std::string suffix = kTrackingSuffix;
    if (path.size() <= suffix.size() + 1 || path[0] != '/' ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string type = path.substr(1, path.size() - suffix.size() - 1);
    if (type.find('/') != std::string::npos)
        return std::nullopt;
    return type;
}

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
            fields.emplace_back(piece.substr(0, equals), piece.substr(equals + 1));
    }
    return fields;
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
        const std::string field = kBodyField;
        std::optional<Json::Value> log;
        if (record.body.compare(0, field.size(), field) == 0)
            log = ParseObject(record.body.substr(field.size()));
        if (!log)
            return Taken{"", "a game log that is not one JSON record after \"body=\""};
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
