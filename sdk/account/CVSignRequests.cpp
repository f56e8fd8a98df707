/*
 * Sends the account requests that follow a sign-in, such as linking and unlinking Facebook,
 * counting and disconnecting devices and rereading the account's email and phone number. Each
 * request is built on the configured profile address and goes out through the engine's Send; its
 * handler checks for a completion, then for a failed call, and then reads the reply. Requests that
 * carry an enciphered value or the device key pass through Keyed first, with a flag saying whether
 * that value exists. Results reach the caller as a CVResult or as a plain code, where -1 stands
 * for a failed call.
 */
#include "sdk/account/CVSignRequests.h"

#include "port/core/JsonText.h"
#include "port/core/PlatformLog.h"
#include "port/plist/PropertyList.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVResult.h"

#include <json/value.h>

namespace {

constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
// The service's own message for a Facebook id that belongs to another account. LinkFacebookId
// compares it exactly to tell this refusal from others.
constexpr const char* kAlreadyUsedMessage = "FAIL_ALREADYUSED_ANOTHERACCOUNT";
// Has two uses: the code given here when a request fails or has no body, and the status
// facebookLogin gives for a failed login.
constexpr int kFailedCall = -1;
// What setUserFacebookId gives when the service refuses the link.
constexpr int kLinkRefused = 1;

// Used for messages taken from a reply, which may be absent; the fixed texts go through
// CVSign::MakeResult.
std::shared_ptr<CVResult> ResultWith(int32_t code, const std::optional<std::string>& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

// A value as the platform writes an object into a log line: texts as they are, numbers in
// decimal, an absent one as "(null)".
std::string LogText(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isNull())
        return "(null)";
    return port::JsonText::Compact(value);
}

// The old-style property-list text of a one-entry dictionary, as the platform writes
// it: the value bare when it is made only of letters, digits and "_$./:-", else quoted
// with '"' and '\' escaped.
std::string PropertyListEntry(const std::string& key, const std::string& value)
{
    // The test for empty text is needed because the character search finds nothing wrong in it and
    // would let it through bare, leaving no value after the equals sign.
    const bool bare = !value.empty() && value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                "0123456789_$./:-") == std::string::npos;
    std::string written;
    if (bare) {
        written = value;
    } else {
        written = "\"";
        for (char c : value) {
            // The backslash goes in front of the character, so a"b becomes "a\"b" and the quote
            // does not end the value early.
            if (c == '"' || c == '\\')
                written += '\\';
            written += c;
        }
        written += "\"";
    }
    // The key is written as it is, so it must consist of characters that need no quoting. For the
    // key PublicToken, the value ab1 gives PublicToken = ab1; while ab=1 gives PublicToken =
    // "ab=1"; because the equals sign is not in the bare set.
    return "{\n    " + key + " = " + written + ";\n}";
}

} // namespace

// Chooses what to add to the account by type: 0 an email account, 1 a phone number, 2 a Facebook
// id. Any other number completes with kNotSupported and sends nothing.
void CVSignRequests::setUser_completion(int type, ResultCompletion completion)
{
    switch (type) {
    case 0:
        // An account already linked to Facebook gets the email account added to it. Without that
        // link, or with no account loaded, the player goes through the sign-up.
        if (m_sign.m_userAuth && m_sign.m_userAuth->isFacebookIdSetting()) {
            m_sign.addEveryCorvaneAccountInfo(std::move(completion));
        } else {
            // The sign-up reports four values; this adapter passes on the result and drops the
            // rest.
            m_sign.signUpWithAgreement(
                [completion](const ResultPtr& result, const Text&, const Json::Value&, const Json::Value&) {
                    if (completion)
                        completion(result);
                });
        }
        return;
    case 1:
        m_sign.setupPhoneNumber(std::move(completion));
        return;
    case 2:
        LinkFacebookId(completion);
        return;
    default:
        if (completion)
            completion(
                CVSign::MakeResult(CVResult::kNotSupported, "type '" + std::to_string(type) + "' is not supported"));
        return;
    }
}

// Links in two steps: a Facebook login supplies the id, then setUserFacebookId_completion sends it
// to the service. A login that fails ends the flow before any link request is made.
void CVSignRequests::LinkFacebookId(const ResultCompletion& completion)
{
    // The login may take a long time, and the second step is a call on this object, so it is kept
    // alive until then.
    std::shared_ptr<CVSignRequests> self = m_sign.KeptAlive(this);
    m_sign.facebookLogin([self, completion](int status, const Text&, const Text& facebookId) {
        if (!completion)
            return;
        if (status != 0) {
            completion(status == kFailedCall
                           ? CVSign::MakeResult(CVResult::kNetworkUnavailable, "Network unavailable")
                           : CVSign::MakeResult(CVResult::kNotAuthenticated, "Not authenticated on facebook"));
            return;
        }
        self->setUserFacebookId_completion(facebookId.value_or(""), [completion](int code, const Text& message) {
            // The message matters only after 0 and -1 are ruled out. Code 1 with the already-used
            // message gives kChannelAlreadyLinked; code 1 with another message or none gives
            // kUnknown, carrying whatever the service said.
            if (code == 0)
                completion(CVSign::MakeResult(CVResult::kSuccess, "Success"));
            else if (code == kFailedCall)
                completion(CVSign::MakeResult(CVResult::kNetworkUnavailable, "Network unavailable"));
            else if (message == std::string(kAlreadyUsedMessage))
                completion(CVSign::MakeResult(CVResult::kChannelAlreadyLinked,
                                              "Already used this facebook id by another account"));
            else
                completion(ResultWith(CVResult::kUnknown, message));
        });
    });
}

// The completion gets 0 for a link made, -1 for a failed call and 1 for a refusal or a reply that
// is not an object. A reply without "result" passes on the service's own "code".
void CVSignRequests::setUserFacebookId_completion(const std::string& facebookId,
                                                  std::function<void(int code, const Text& message)> completion)
{
    const Text enciphered = m_sign.EncryptParam(facebookId);
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        m_sign.Configured("profile_url").value_or("") + "/device/user", std::string("PUT"));
    request->setContentType(std::string(kFormContentType));
    request->setParams({{"encryptedFacebookId", enciphered.value_or("")}});
    request->setHeaders(m_sign.PublicTokenCookie());
    m_sign.Send(m_sign.Keyed(request, enciphered.has_value()), [completion](const Text& body, int errorCode) {
        if (!completion)
            return;
        if (errorCode != 0 || !body) {
            completion(kFailedCall, std::nullopt);
            return;
        }
        const Json::Value reply = CVSign::ParseReply(body, "Facebook-id link");
        if (!reply.isObject()) {
            // Nothing says the link was made.
            completion(kLinkRefused, std::nullopt);
            return;
        }
        // When present, "result" decides alone and "code" is not read.
        if (reply.isMember("result")) {
            completion(port::PropertyList::IsTrue(reply["result"]) ? 0 : kLinkRefused, CVJson::TextOf(reply["msg"]));
            return;
        }
        // Replies without "result" are logged, then handed on: a "code" of 500 with the message
        // "x" completes with 500 and "x".
        port::PlatformLog::Write(("code: " + LogText(reply["code"]) + ", msg: " + LogText(reply["msg"])).c_str());
        completion(Custom::intValue(reply["code"]), CVJson::TextOf(reply["msg"]));
    });
}

// Unlinks Facebook from the account that the public token identifies.
void CVSignRequests::disconnectFromChannel_completionHandler(const Text&, ResultCompletion completion)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        m_sign.Configured("profile_url").value_or("") + "/device/user/disconnect/facebook", std::string("PUT"));
    request->setHeaders({{"Accept", "application/json"}});
    // The token travels inside property-list text, so PropertyListEntry quotes it if it holds
    // characters such as "=" or "+".
    request->setParams({{"", PropertyListEntry("PublicToken", m_sign.m_publicToken)}});
    std::shared_ptr<CVSignRequests> self = m_sign.KeptAlive(this);
    m_sign.Send(request, [self, completion](const Text& body, int errorCode) {
        if (!completion)
            return;
        if (errorCode != 0 || !body) {
            completion(CVSign::MakeResult(CVResult::kNetworkUnavailable, "Network is un"));
            return;
        }
        const Json::Value reply = CVSign::ParseReply(body, "Facebook unlink");
        // An empty object says nothing about the unlink, so it counts as no response rather than
        // as a refusal.
        if (!reply.isObject() || reply.empty()) {
            completion(CVSign::MakeResult(CVResult::kRequestFailed, "Response is nil"));
            return;
        }
        // A refusal keeps the service's message, if it gave one, for the caller to show.
        if (!port::PropertyList::IsTrue(reply["result"])) {
            completion(ResultWith(CVResult::kRequestFailed, CVJson::TextOf(reply["msg"])));
            return;
        }
        // The local Facebook session is closed after the service has confirmed the unlink, so a
        // failed request leaves it usable. It is closed before the completion runs, and the
        // session is forgotten too.
        self->m_sign.m_flows->CloseFacebookSession();
        completion(CVSign::MakeResult(CVResult::kSuccess, "Success"));
    });
}

// A failed call gives -1 with a count of 0, so the caller must look at the code before trusting
// the count.
void CVSignRequests::getDeviceCountConnectedThisAccount(std::function<void(int code, int count)> completion)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        m_sign.Configured("profile_url").value_or("") + "/device/count", std::string("GET"));
    request->setHeaders(m_sign.PublicTokenCookie());
    m_sign.Send(request, [completion](const Text& body, int errorCode) {
        if (!completion)
            return;
        if (errorCode != 0 || !body) {
            completion(kFailedCall, 0);
            return;
        }
        const Json::Value reply = CVSign::ParseReply(body, "device count");
        completion(0, Custom::intValue(CVJson::Member(reply, "deviceCount")));
    });
}

// Code 0 means the service answered without an error code, and done tells whether it disconnected
// anything. A "code" of 404 gives 404 and false, a true "result" gives 0 and true, and a reply
// that is not an object gives 0 and false.
void CVSignRequests::disconnectOtherDevice(std::function<void(int code, bool done)> completion)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        m_sign.Configured("profile_url").value_or("") + "/device/disconnect", std::string("PUT"));
    request->setContentType(std::string(kFormContentType));
    request->setParams({{"encryptedDeviceKey", m_sign.m_cryptoDeviceKey.value_or("")}});
    request->setHeaders(m_sign.PublicTokenCookie());
    m_sign.Send(m_sign.Keyed(request, m_sign.m_cryptoDeviceKey.has_value()),
                [completion](const Text& body, int errorCode) {
                    if (!completion)
                        return;
                    if (errorCode != 0 || !body) {
                        completion(kFailedCall, false);
                        return;
                    }
                    const Json::Value reply = CVSign::ParseReply(body, "device disconnect");
                    // The presence of "code" marks an error reply, so it is tested before
                    // "result".
                    if (reply.isObject() && reply.isMember("code")) {
                        completion(Custom::intValue(reply["code"]), false);
                        return;
                    }
                    completion(0, reply.isObject() && port::PropertyList::IsTrue(reply["result"]));
                });
}

// The numbers are put into the query as they stand, so the caller must pass text that already
// suits a URL.
void CVSignRequests::getLastLoginOfBuddy_completion(const std::string& userNumbers,
                                                    std::function<void(int code, const Json::Value& reply)> completion)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(m_sign.Configured("profile_url").value_or("") +
                                                                           "/v2-1/access/last-login?cn=" + userNumbers,
                                                                       std::string("GET"));
    m_sign.Send(request, [completion](const Text& body, int errorCode) {
        if (!completion)
            return;
        if (errorCode != 0 || !body) {
            completion(kFailedCall, Json::Value());
            return;
        }
        // Code 0 says that a body arrived, not that it has the expected shape, so the caller still
        // has to check the reply's type.
        completion(0, CVSign::ParseReply(body, "last sign-in"));
    });
}

// Rereads the account's email and phone number, for use after they were changed elsewhere. The
// user key goes into the path enciphered, and ReceiveModifiedUser handles the reply.
void CVSignRequests::getModifyUser(ResultCompletion completion)
{
    const Text enciphered = m_sign.EncryptParam(m_sign.m_userKey);
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        m_sign.Configured("profile_url").value_or("") + "/v2-2/users/" + enciphered.value_or(""), std::string("GET"));
    std::shared_ptr<CVSignRequests> self = m_sign.KeptAlive(this);
    m_sign.Send(m_sign.Keyed(request, enciphered.has_value()), [self, completion](const Text& body, int errorCode) {
        self->ReceiveModifiedUser(body, errorCode, completion);
    });
}

void CVSignRequests::ReceiveModifiedUser(const Text& body, int errorCode, const ResultCompletion& completion)
{
    if (!completion)
        return;
    if (errorCode != 0 || !body) {
        completion(CVSign::MakeResult(CVResult::kRequestFailed, "Error code: " + std::to_string(errorCode)));
        return;
    }
    // This reply comes enciphered, so it is deciphered before parsing, unlike the others here,
    // which go straight to ParseReply. Text that does not decipher properly shows up below as
    // something other than an object.
    const std::string json = m_sign.decryptParam(body);
    const Json::Value reply = Custom::parsingByJson(json);
    if (!reply.isObject()) {
        port::PlatformLog::Write("CVSign : the modified-user reply does not decipher to a JSON object");
        completion(CVSign::MakeResult(CVResult::kRequestFailed, "Response is nil"));
        return;
    }
    // Both fields are replaced from the reply, not merged with the old values. With no account
    // loaded there is nowhere to put them, and success is still reported.
    if (m_sign.m_userAuth) {
        m_sign.m_userAuth->setEmailId(CVJson::TextOf(reply["userId"]));
        m_sign.m_userAuth->setMobileNumber(CVJson::TextOf(reply["mobileNumber"]));
    }
    completion(CVSign::MakeResult(CVResult::kSuccess, "Success"));
}

// Reads the value held in memory and sends nothing, so it is as recent as the last lookup or
// getModifyUser. It is absent when no account is loaded.
CVSignRequests::Text CVSignRequests::getEmail() const
{
    return m_sign.m_userAuth ? m_sign.m_userAuth->emailId() : std::nullopt;
}

// Works from memory like getEmail; after a change of number, getModifyUser has to finish before
// the new one appears here.
CVSignRequests::Text CVSignRequests::getPhoneNumber() const
{
    return m_sign.m_userAuth ? m_sign.m_userAuth->mobileNumber() : std::nullopt;
}
