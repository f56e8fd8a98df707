/*
 * Answers popup requests through the inherited localworld::PopupService and notes what each one
 * asked. Take turns the record into the base's request form, lets Answer decide, hands the result
 * to Keep, and then maps it to the reply and refusal that FakePublisher expects. Keep files the
 * request by the kind of the answer, not by its path. The mutex covers the four lists, and the
 * readers copy them out under it.
 */
#include "tests/support/net/publisher/FakePopupService.h"

#include "tools/local_world/publisher/PageLanguage.h"

#include <sstream>

namespace testsupport {
namespace {

using Kind = localworld::PopupAnswer::Kind;

FakeEventListRequest ReadEventListRequest(const FakeRequestRecord& record)
{
    FakeEventListRequest request;
    request.query = record.query;
    request.version = record.Header("corvapop_version");
    std::istringstream pieces(record.query);
    std::string piece;
    // Collected apart from the values because a map loses order and repeats: "b=2&a=1&b=3" gives
    // the names b, a, b.
    while (std::getline(pieces, piece, '&'))
        request.names.push_back(piece.substr(0, piece.find('=')));
    request.values = localworld::PopupService::QueryValues(record.query);
    return request;
}

} // namespace

std::optional<FakePopupService::Taken> FakePopupService::Take(const FakeRequestRecord& record)
{
    const std::string language = localworld::PageLanguage::FromHeaders(
        record.HasHeader("Accept-Language"), record.Header("Accept-Language"), record.Header("locale"));
    const localworld::PopupAnswer answer =
        Answer({record.method, record.path, record.query, record.HasHeader("corvapop_version"), record.body, language});
    // Done before the check of found, so a request the base recognized by kind is kept even when
    // it has no content for it.
    Keep(record, answer);
    if (!answer.found)
        return std::nullopt;
    return Taken{answer.body, answer.refusal};
}

void FakePopupService::Keep(const FakeRequestRecord& record, const localworld::PopupAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (answer.kind) {
    case Kind::EventList:
        m_eventListRequests.push_back(ReadEventListRequest(record));
        break;
    case Kind::Page:
    case Kind::NoticePage:
        m_pageRequests.push_back(FakePageRequest{record.path, record.Cookies()});
        break;
    case Kind::GameInfo:
        m_gameInfoRequests.push_back(answer.subject);
        break;
    case Kind::NoticeCount:
        // A refused count request is left out of the list; the caller still learns of it from the
        // refusal.
        if (answer.refusal.empty())
            m_noticeCountRequests.push_back(answer.subject);
        break;
    case Kind::Image:
    case Kind::None:
        break;
    }
}

std::vector<FakeEventListRequest> FakePopupService::EventListRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eventListRequests;
}

std::vector<FakePageRequest> FakePopupService::PageRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pageRequests;
}

std::vector<std::string> FakePopupService::GameInfoRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_gameInfoRequests;
}

std::vector<std::string> FakePopupService::NoticeCountRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_noticeCountRequests;
}

} // namespace testsupport
