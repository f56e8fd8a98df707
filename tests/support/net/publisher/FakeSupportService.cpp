/*
 * Plays the customer-support endpoints with stored reply texts and small HTML pages. Take turns a
 * request into path, name/value pairs and cookies, files it in the list of its endpoint and
 * returns the current answer, or nullopt when the method and path belong to none. The constructor
 * installs default replies through the public setters, so a test overrides only what it needs.
 * Pairs stay as sent; decoding waits until Value is called.
 */
#include "tests/support/net/publisher/FakeSupportService.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/publisher/RequestText.h"

#include <json/json.h>

namespace testsupport {
namespace {

// "a=1<separator>b=2" as pairs, values as sent; blanks after a separator are dropped.
FakeSupportRequest::Pairs PairsOf(const std::string& text, char separator)
{
    // With ';' the text "a=1; b=2" is cut into "a=1" and " b=2", and the second loses its blank,
    // giving (a,1) and (b,2).
    FakeSupportRequest::Pairs pairs;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        // For a piece that is empty or all blanks, find_first_not_of gives npos and erase clears
        // it, so "a=1&&b=2" yields two pairs and no nameless one.
        piece.erase(0, piece.find_first_not_of(' '));
        const size_t equals = piece.find('=');
        // The cut is at the first '=', so "a=b=c" gives (a, b=c). A piece without '=' becomes a
        // name with an empty value.
        if (!piece.empty())
            pairs.emplace_back(piece.substr(0, equals), equals == std::string::npos ? "" : piece.substr(equals + 1));
        // After the last piece this is one past the end of the text, which ends the loop.
        start = end + 1;
    }
    return pairs;
}

std::string Find(const FakeSupportRequest::Pairs& pairs, const std::string& name)
{
    // The first match wins when a name is repeated; Names still shows the repeats.
    for (const auto& pair : pairs)
        if (pair.first == name)
            return pair.second;
    return "(missing)";
}

std::string Page(const char* text)
{
    return std::string("<html><body><p>") + text + "</p></body></html>";
}

} // namespace

std::vector<std::string> FakeSupportRequest::Names() const
{
    std::vector<std::string> names;
    for (const auto& pair : pairs)
        names.push_back(pair.first);
    return names;
}

std::string FakeSupportRequest::Value(const std::string& name) const
{
    const std::string value = Find(pairs, name);
    // The marker is returned before decoding, so tests can compare with it literally. Cookie, in
    // contrast, hands back its value undecoded.
    return value == "(missing)" ? value : FakeCipher::PercentDecode(value);
}

std::string FakeSupportRequest::Cookie(const std::string& name) const
{
    return Find(cookies, name);
}

Json::Value FakeSupportService::DefaultReviewData()
{
    Json::Value reply(Json::objectValue);
    reply["errorCode"] = 0;
    reply["errorMessage"] = "";
    const std::pair<const char*, const char*> texts[] = {
        {"title", "Title"},           {"description", "Description"}, {"buttonMarket", "Store"},
        {"buttonOpinion", "Opinion"}, {"buttonLater1", "Later"},      {"buttonLater2", "Never"},
        {"rewardTitle", "Thanks"},    {"rewardDesc", "Reward given"}, {"buttonClose", "Close"}};
    for (const auto& text : texts)
        reply[text.first] = text.second;
    reply["open"] = true;
    reply["accessCount"] = 1;
    // Indexing an absent member creates it, so marketUrl becomes a nested object here.
    reply["marketUrl"]["iosPackage"] = kMarketUrl;
    reply["rewarded"] = false;
    return reply;
}

FakeSupportService::FakeSupportService()
{
    SetReviewData(DefaultReviewData());
    Json::Value reward(Json::objectValue);
    reward["errorCode"] = 0;
    reward["errorMessage"] = "";
    reward["rewardCode"] = "R100";
    SetRewardReply(reward);
}

void FakeSupportService::SetReviewData(const Json::Value& reply)
{
    // No lock here: SetReviewDataText takes the mutex itself, and it is not recursive.
    SetReviewDataText(CompactJson::Write(reply));
}

void FakeSupportService::SetReviewDataText(const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The text answers every later data request until it is replaced; it is not used up like a
    // queued reply.
    m_reviewData = body;
}

void FakeSupportService::SetRewardReply(const Json::Value& reply)
{
    SetRewardReplyText(CompactJson::Write(reply));
}

void FakeSupportService::SetRewardReplyText(const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rewardReply = body;
}

std::optional<FakeSupportService::Taken> FakeSupportService::Take(const FakeRequestRecord& record)
{
    FakeSupportRequest request;
    request.path = record.path;
    // For a POST the form body stands in for the query, and a query on its URL is not kept.
    request.query = record.method == "POST" ? record.body : record.query;
    // Parsing needs no shared state, so it is done before the lock, even for a request that turns
    // out to be unclaimed.
    request.pairs = PairsOf(request.query, '&');
    request.cookies = PairsOf(record.Header("Cookie"), ';');
    std::lock_guard<std::mutex> lock(m_mutex);
    if (record.path == kGoodReviewPath && record.method == "GET") {
        m_dataRequests.push_back(request);
        return Taken{m_reviewData, ""};
    }
    if (record.path == kGoodReviewPath && record.method == "POST") {
        m_rewardRequests.push_back(request);
        return Taken{m_rewardReply, ""};
    }
    if (record.method != "GET")
        return std::nullopt;
    // Whatever follows the prefix is accepted; a test checks the game code through the path kept
    // in the request.
    if (RequestText::StartsWith(record.path, kReviewPagePrefix)) {
        m_reviewPageRequests.push_back(request);
        return Taken{Page("opinion"), ""};
    }
    if (record.path == kConsultPath || record.path == kConsultHomePath) {
        // Both pages share one list to keep their order of arrival; the path of each request tells
        // them apart.
        m_consultRequests.push_back(request);
        return Taken{Page(record.path == kConsultPath ? "consultation" : "home"), ""};
    }
    return std::nullopt;
}

std::vector<FakeSupportRequest> FakeSupportService::DataRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dataRequests;
}

std::vector<FakeSupportRequest> FakeSupportService::RewardRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rewardRequests;
}

std::vector<FakeSupportRequest> FakeSupportService::ReviewPageRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reviewPageRequests;
}

std::vector<FakeSupportRequest> FakeSupportService::ConsultRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_consultRequests;
}

} // namespace testsupport
