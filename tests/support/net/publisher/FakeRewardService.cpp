/*
 * Serves test-defined pages and acknowledges task statements, sorting requests in Take. A POST to
 * the statement path goes to TakeTaskStatement, a GET is looked up among the pages set so far, and
 * the rest is left unclaimed with nullopt. The second member of Taken is the reason for a refusal
 * and stays empty when the first holds a real answer. Refused statements are not stored.
 */
#include "tests/support/net/publisher/FakeRewardService.h"

#include "tests/support/net/CompactJson.h"

#include <json/json.h>

#include <memory>

namespace testsupport {
namespace {

// The body as one JSON object and nothing after it; null otherwise.
Json::Value ObjectOf(const std::string& body)
{
    Json::CharReaderBuilder builder;
    // Without this the parser would stop after the first value and accept {"a":1}x as a good body.
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(body.data(), body.data() + body.size(), &value, &errors) || !value.isObject())
        return Json::Value();
    return value;
}

} // namespace

void FakeRewardService::SetTaskReply(int resultCode, const std::string& resultMessage)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resultCode = resultCode;
    m_resultMessage = resultMessage;
}

void FakeRewardService::SetPage(const std::string& path, const std::string& document)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[path] = document;
}

std::optional<FakeRewardService::Taken> FakeRewardService::Take(const FakeRequestRecord& record)
{
    if (record.method == "POST" && record.path == kTaskStatementPath)
        return TakeTaskStatement(record);
    if (record.method != "GET")
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The whole path has to match a page that was set; a GET for another page under the same
    // prefix is not recorded here.
    auto page = m_pages.find(record.path);
    if (page == m_pages.end())
        return std::nullopt;
    m_pageRequests.push_back(FakePageRequest{record.path, record.Cookies()});
    return Taken{page->second, ""};
}

FakeRewardService::Taken FakeRewardService::TakeTaskStatement(const FakeRequestRecord& record)
{
    // The comparison is exact, so "application/json; charset=utf-8" is refused too.
    if (record.Header("Content-Type") != "application/json")
        return Taken{"", "task statement without the JSON content type"};
    const Json::Value statement = ObjectOf(record.body);
    // An empty object {} is not null and passes.
    if (statement.isNull())
        return Taken{"", "task statement body is not one JSON object"};
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both lists grow under one lock, so index i of TaskStatements and of TaskStatementBodies is
    // the same request.
    m_statements.push_back(statement);
    m_bodies.push_back(record.body);
    Json::Value reply(Json::objectValue);
    reply["resultCode"] = m_resultCode;
    reply["resultMessage"] = m_resultMessage;
    return Taken{CompactJson::Write(reply), ""};
}

std::vector<Json::Value> FakeRewardService::TaskStatements() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statements;
}

std::vector<std::string> FakeRewardService::TaskStatementBodies() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bodies;
}

std::vector<FakePageRequest> FakeRewardService::PageRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pageRequests;
}

} // namespace testsupport
