/*
 * Plays the service that hands out the report key and collects account reports. Take routes a
 * request by method and path to TakeKeyRequest or TakeReport and gives nothing for other requests.
 * An accepted request yields a reply body and an empty second string; a refused one yields an
 * empty body and the reason. The key settings and the recorded requests share one mutex, so a test
 * can change or read them while requests arrive on another thread.
 */
#include "tests/support/net/publisher/FakeAccountReportService.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tests/support/net/publisher/PublisherVectors.h"

#include <json/json.h>

#include <memory>

namespace testsupport {
namespace {

constexpr const char* kBodyField = "body=";

// Strict mode also refuses comments, repeated keys and text after the value. Bad JSON and values
// other than objects come back as null, which is how callers see a failure; an empty object is not
// null and passes.
Json::Value ParseObject(const std::string& text)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors) || !value.isObject())
        return Json::Value();
    return value;
}

} // namespace

FakeAccountReportService::FakeAccountReportService()
    : m_key(publisher_vectors::kKeyHex), m_iv(publisher_vectors::kIvHex), m_open("true")
{
}

void FakeAccountReportService::SetKey(const std::optional<std::string>& key, const std::optional<std::string>& iv,
                                      const std::optional<std::string>& open)
{
    // The three values change under one lock, so a key reply never mixes a new key with an old iv.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_key = key;
    m_iv = iv;
    m_open = open;
}

std::optional<FakeAccountReportService::Taken> FakeAccountReportService::Take(const FakeRequestRecord& record)
{
    if (record.method == "GET" && record.path == kKeyPath)
        return TakeKeyRequest(record);
    if (record.method == "POST" && record.path == kLogPath)
        return TakeReport(record);
    return std::nullopt;
}

std::optional<FakeAccountReportService::Taken> FakeAccountReportService::TakeKeyRequest(const FakeRequestRecord& record)
{
    // Refused requests return before the lock and leave no host in m_keyRequestHosts.
    if (!record.tls)
        return Taken{"", "a key request over plain HTTP"};
    if (record.query != kKeyQuery)
        return Taken{"", "a key request with the query " + record.query};
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keyRequestHosts.push_back(record.Header("Host"));
    Json::Value reply(Json::objectValue);
    reply["resCode"] = 0;
    reply["result"] = Json::Value(Json::arrayValue);
    PublisherConfiguration::AddEntry(reply["result"], "key", m_key);
    PublisherConfiguration::AddEntry(reply["result"], "iv", m_iv);
    PublisherConfiguration::AddEntry(reply["result"], "open", m_open);
    return Taken{CompactJson::Write(reply), ""};
}

FakeAccountReportService::Taken FakeAccountReportService::TakeReport(const FakeRequestRecord& record)
{
    const std::string field = kBodyField;
    // A body shorter than the prefix compares unequal, so substr runs only when the prefix is
    // there. The rest is parsed as it stands, without URL decoding: a percent-encoded record is
    // refused.
    const Json::Value parsed = record.body.compare(0, field.size(), field) == 0
                                   ? ParseObject(record.body.substr(field.size()))
                                   : Json::Value();
    if (parsed.isNull())
        return Taken{"", "a report that is not one JSON record after \"body=\""};
    FakeAccountReport report;
    report.record = parsed;
    // I_LogDes holds JSON as text inside the record, hence the second parse. When it is missing,
    // not a string or not an object, inner is null and the report is still kept.
    report.inner = parsed["I_LogDes"].isString() ? ParseObject(parsed["I_LogDes"].asString()) : Json::Value();
    report.contentType = record.Header("Content-Type");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reports.push_back(report);
    return Taken{"{\"resCode\":0}", ""};
}

std::vector<std::string> FakeAccountReportService::KeyRequestHosts() const
{
    // Returns a copy made under the lock, so the caller can go through it while further requests
    // are added.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keyRequestHosts;
}

std::vector<FakeAccountReport> FakeAccountReportService::Reports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

} // namespace testsupport
