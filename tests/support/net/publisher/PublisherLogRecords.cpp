/*
 * Turns the JSON game logs held by a fake publisher into records that tests can compare. Each
 * query takes a fresh snapshot through Read; the others differ in how long they pump first, either
 * until enough records are there, for a fixed time, or both in turn. Nothing is cached or removed,
 * so repeated calls return the earlier records again.
 */
#include "tests/support/net/publisher/PublisherLogRecords.h"

#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <json/json.h>

#include <memory>

namespace testsupport {
namespace {

// Brings both forms of the details to one: a string is parsed as JSON, anything else is returned
// as it is. Text that does not parse gives null, as does a missing member.
Json::Value DetailsOf(const Json::Value& record)
{
    const Json::Value& details = record["I_LogDes"];
    if (!details.isString())
        return details;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const std::string text = details.asString();
    Json::Value parsed;
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &parsed, &errors) ? parsed : Json::Value();
}

// Gives -1 for a missing or non-integer id, so a number sent as text, such as "12", shows up as -1
// and not as 12.
int IntegerOf(const Json::Value& value)
{
    return value.isInt() ? value.asInt() : -1;
}

} // namespace

std::vector<std::string> PublisherLogRecord::DetailNames() const
{
    // Asking a JSON value that is neither object nor null for member names is an error in JsonCpp,
    // so details of another type give an empty list.
    return details.isObject() ? details.getMemberNames() : std::vector<std::string>();
}

std::vector<PublisherLogRecord> PublisherLogRecords::Read(const FakePublisher& publisher)
{
    std::vector<PublisherLogRecord> records;
    for (const Json::Value& sent : publisher.Logs().GameLogs()) {
        PublisherLogRecord record;
        record.logId = IntegerOf(sent["I_LogId"]);
        record.detailId = IntegerOf(sent["I_LogDetailId"]);
        record.record = sent;
        record.details = DetailsOf(sent);
        records.push_back(record);
    }
    return records;
}

std::vector<PublisherLogRecord> PublisherLogRecords::Await(const FakePublisher& publisher, size_t count,
                                                           double boundSeconds)
{
    // The outcome of the wait is not checked: after a timeout the caller gets the records that did
    // arrive and sees the shortfall in their number.
    ReplyPump::Until([&] { return publisher.Logs().GameLogs().size() >= count; }, nullptr, boundSeconds);
    return Read(publisher);
}

std::vector<PublisherLogRecord> PublisherLogRecords::Settled(const FakePublisher& publisher, double settleSeconds)
{
    // The condition is never met, so the pump runs for the whole settling time even if records
    // arrive early.
    ReplyPump::Until([] { return false; }, nullptr, settleSeconds);
    return Read(publisher);
}

std::vector<PublisherLogRecord> PublisherLogRecords::AwaitAndSettle(const FakePublisher& publisher, size_t expected)
{
    Await(publisher, expected);
    return Settled(publisher);
}

std::vector<PublisherLogRecord> PublisherLogRecords::WithDetail(const FakePublisher& publisher, int detailId,
                                                                size_t expected)
{
    // Filters a snapshot by detail id and keeps the arrival order.
    const auto matching = [detailId](const std::vector<PublisherLogRecord>& records) {
        std::vector<PublisherLogRecord> found;
        for (const PublisherLogRecord& record : records)
            if (record.detailId == detailId)
                found.push_back(record);
        return found;
    };
    // Counts only matching records, so others cannot end the wait early. With 1 expected and two
    // records of other ids present, it goes on pumping.
    ReplyPump::Until([&] { return matching(Read(publisher)).size() >= expected; }, nullptr);
    // Reads again after settling, so a surplus matching record is in the result.
    return matching(Settled(publisher));
}

} // namespace testsupport
