// The dispatcher's game log and tracking log: a game event gets the game code, the
// signed-in user's key and the device's IPv4 address and is posted to the remote
// configuration's "game_log_url" once the security step has given the key and vector.
#include "sdk/session/CVSessionGameLog.h"

#include "port/core/PlatformLog.h"
#include "port/net/NetworkInterfaces.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/OptionalText.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVLog.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"

#include <set>

namespace {

// Token values anywhere in the value become their length.
Json::Value WithoutTokens(const Json::Value& value)
{
    // Matching is exact and case-sensitive, which is why several names are listed in two
    // spellings. A new token field must be added here to be kept out of the debug log.
    static const std::set<std::string> tokenKeys = {"userToken",       "accessToken", "refreshToken", "publicToken",
                                                    "PublicToken",     "secureToken", "SecureToken",  "persistentToken",
                                                    "PersistentToken", "UserToken"};
    if (!value.isObject() && !value.isArray())
        return value;
    // Works on a copy, so the record that is sent keeps its values.
    Json::Value copy = value;
    if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            copy[i] = WithoutTokens(value[i]);
        return copy;
    }
    for (const std::string& key : value.getMemberNames()) {
        const Json::Value& member = value[key];
        // Only a string is replaced: {"accessToken": "abcd"} becomes {"accessToken": "(4
        // characters)"}. Other members go through the recursion, so nested objects and arrays are
        // covered too.
        if (tokenKeys.count(key) && member.isString())
            copy[key] = "(" + std::to_string(member.asString().size()) + " characters)";
        else
            copy[key] = WithoutTokens(member);
    }
    return copy;
}

} // namespace

CVSessionGameLog::CVSessionGameLog(CVSessionState& state) : m_state(state) {}

std::string CVSessionGameLog::LoggedJson(const Json::Value& value)
{
    return Custom::getJsonString(WithoutTokens(value)).value_or("(null)");
}

void CVSessionGameLog::sendGameLog(const Json::Value& record)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendGameLog:" + LoggedJson(record));
    // Without both values the record is dropped, not queued, so a caller that wants it sent must
    // repeat the call after the security step.
    if (IsEmpty(m_state.cryptoKey) || IsEmpty(m_state.cryptoInitVector)) {
        port::PlatformLog::Write("[sendGameLog] cryptoKey or cryptoInitVector is nil.");
        return;
    }
    // A record that is not an object is replaced by an empty one, because the assignments below
    // need an object. They overwrite fields of the same name in the caller's record.
    Json::Value completed = record.isObject() ? record : Json::Value(Json::objectValue);
    const CVSessionState::Text gameCode = CVConfiguration::sharedConfiguration()->gameCode();
    completed["I_GameCode"] = gameCode ? Json::Value(*gameCode) : Json::Value();
    // This changes the shared state, not just the record: after a log sent before sign-in, the
    // user key is an empty text instead of absent.
    if (!m_state.userKey)
        m_state.userKey = std::string();
    completed["I_ChannelUserId"] = *m_state.userKey;
    completed["I_ConnectIP"] = getIPAddress();
    CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(
        completed, CVJson::MemberText(m_state.commonCs, "game_log_url"), m_state.cryptoKey, m_state.cryptoInitVector);
}

std::string CVSessionGameLog::getIPAddress() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getIPAddress");
    std::string address = "error";
    for (const port::InterfaceAddress& entry : port::NetworkInterfaces::List())
        if (entry.family == port::InterfaceAddress::Family::IPv4 && !entry.address.empty())
            address = entry.address;
    return address;
}

void CVSessionGameLog::initLogTracking(const Json::Value& basicInfo)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "initLogTracking:" + LoggedJson(basicInfo));
    // The first tracker is kept, so basic info passed to a later call has no effect.
    if (!m_logTracking)
        m_logTracking = CVLog::initWithBasicInfo(basicInfo);
}

void CVSessionGameLog::sendLogTracking(const Json::Value& event)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendLogTracking:" + LoggedJson(event));
    // Events that arrive before initLogTracking has created the tracker appear in the debug log
    // but are not sent or kept.
    if (m_logTracking)
        m_logTracking->sendLogTracking(event);
}
