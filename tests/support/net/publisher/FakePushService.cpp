/*
 * Answers push requests by method and path with fixed JSON and keeps what each one carried for the
 * test to read back. Take fills a record, passing the enciphered key or token through Decipher,
 * and then appends it to the list for that kind of request; the getters return copies of those
 * lists. A value is deciphered once, on arrival, so SetCipher has to run before the requests whose
 * plain values a test compares.
 */
#include "tests/support/net/publisher/FakePushService.h"

#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/RequestText.h"

#include <json/json.h>

#include <memory>
#include <sstream>

namespace testsupport {
namespace {

// body[outer][inner], null when either level is not an object.
Json::Value Member(const Json::Value& body, const char* outer, const char* inner)
{
    // jsoncpp's operator[] with a name is meant for objects and fails on an array or a string, so
    // both levels are checked first. A missing inner member comes back as null, which Decipher
    // turns into an absent value.
    if (!body.isObject() || !body[outer].isObject())
        return Json::Value();
    return body[outer][inner];
}

} // namespace

void FakePushService::SetCipher(const std::string& keyHex, const std::string& ivHex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keyHex = keyHex;
    m_ivHex = ivHex;
}

std::optional<std::string> FakePushService::Take(const FakeRequestRecord& record)
{
    if (record.path == kDevicesPath && record.method == "POST") {
        FakePushRegistration registration;
        registration.body = RequestText::ParseJson(record.body);
        registration.deviceKey = Decipher(Member(registration.body, "pushInformation", "deviceKey"));
        registration.cookie = record.Header("Cookie");
        registration.contentType = record.Header("Content-Type");
        // Locked only now because Decipher above takes the same non-recursive mutex; holding it
        // from the top of the branch would lock it twice on one thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_registrations.push_back(registration);
        return std::string("{\"errorCode\":0}");
    }
    if (record.path == kDevicesPath && record.method == "GET") {
        FakePushSettingQuery query;
        query.query = record.query;
        query.serviceCode = RequestText::QueryValue(record.query, "serviceCode");
        query.deviceKey = Decipher(RequestText::QueryValue(record.query, "deviceKey"));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settingQueries.push_back(query);
        return std::string("{\"device\":{\"PushAllowFlag\":0}}");
    }
    if (record.path == kIngamePath && record.method == "POST") {
        FakeIngamePush push;
        push.body = RequestText::ParseJson(record.body);
        push.accessToken = Decipher(Member(push.body, "signExtraData", "accessToken"));
        push.contentType = record.Header("Content-Type");
        push.hasCookie = record.HasHeader("Cookie");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ingamePushes.push_back(push);
        return std::string("{}");
    }
    return std::nullopt;
}

std::vector<FakePushRegistration> FakePushService::Registrations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registrations;
}

std::vector<FakePushSettingQuery> FakePushService::SettingQueries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settingQueries;
}

std::vector<FakeIngamePush> FakePushService::IngamePushes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ingamePushes;
}

std::optional<std::string> FakePushService::Decipher(const Json::Value& hex) const
{
    // asString would turn null into "" and the number 12 into "12", so anything but a string
    // counts as absent.
    if (!hex.isString())
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_mutex);
    return PublisherCipher::DecipherHex(hex.asString(), m_keyHex, m_ivHex);
}

} // namespace testsupport
