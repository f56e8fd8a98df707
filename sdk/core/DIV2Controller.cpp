/*
 * Fetches a channel's key and value configuration, and separately a key and iv pair, by form posts
 * to the configured address. Both calls load the named configuration, answer at once from commonCS
 * when it holds a non-empty entry, and otherwise post and finish in an outcome handler. A
 * configuration reply goes through OnListOutcome and OnListReply, which fill commonCS and the
 * saved file, or through FallBack, which reads the copy saved earlier. A security reply is kept in
 * commonCS only, under its own key beside the channels.
 */
#include "sdk/core/DIV2Controller.h"

#include "port/core/JsonNumber.h"
#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"
#include "port/crypto/Sha256.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVDataManager.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVURLConnection.h"

#include <mutex>

namespace {

constexpr const char* kDIV2ControllerClassName = "DIV2Controller";
constexpr const char* kSecurity = "security";
constexpr const char* kRetryCount = "retryCount";
constexpr const char* kResultMarker = "\"result\":";
constexpr int kRetriedErrorCode = 502;

using Text = DIV2Controller::Text;

// Guards g_countryCode, which reply handlers set while callers may be reading it; the accessors
// pass copies, so nobody holds a reference into it.
std::mutex g_countryMutex;
Text g_countryCode;

// Continues after the inserted text, so a replacement containing the searched text is not replaced
// again. The searched text must not be empty. With "http:" to "https:", an address already on
// "https:" is unchanged, as it does not contain "http:".
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A reply's result code; an absent one counts as `absent`, one that is not a number (or
// not one a 64-bit integer holds) as a refusal (1).
long long ResultCodeOf(const Json::Value& value, long long absent)
{
    if (value.isNull())
        return absent;
    if (value.isBool())
        return value.asBool() ? 1 : 0;
    return port::JsonNumber::Integer(value, "resCode").value_or(1);
}

using CVJson::TextOf;

// The remote configuration from a "result" list of {"key", "value"} objects.
Json::Value DictionaryOf(const Json::Value& result)
{
    // A result that is not a list gives an empty dictionary rather than an error. When a key
    // repeats, the last entry wins.
    Json::Value dictionary(Json::objectValue);
    if (!result.isArray())
        return dictionary;
    for (const Json::Value& entry : result) {
        // isMember tells a missing value from an explicit null: the first is skipped, the second
        // is stored.
        if (entry.isObject() && entry["key"].isString() && entry.isMember("value"))
            dictionary[entry["key"].asString()] = entry["value"];
    }
    return dictionary;
}

// The text of the "result" list as the reply carried it: what follows the key, without
// the reply's trailing white space and its last character (the object's closing brace).
std::optional<std::string> SavedListText(const std::string& reply)
{
    // Relies on the list being the object's last member and on no space before the colon. In
    // {"result":[1]} the marker is at 1 and is 9 characters long, so start is 10; the closing
    // brace is at 13, and the three characters between are "[1]".
    size_t marker = reply.find(kResultMarker);
    if (marker == std::string::npos)
        return std::nullopt;
    size_t start = marker + std::char_traits<char>::length(kResultMarker);
    size_t last = reply.find_last_not_of(" \t\r\n");
    if (last == std::string::npos || last < start)
        return std::string();
    return reply.substr(start, last - start);
}

// Shared by both calls. The event receives the body and an error code, and both handlers take 0 as
// success.
void PostForm(const std::string& url, const CVRequest::Pairs& fields, CVURLConnection::Event event)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl(url);
    request->setParams(fields);
    std::shared_ptr<CVURLConnection> connection = CVURLConnection::initWithRequest(request);
    connection->setEvent(std::move(event));
}

// An absent body becomes empty text, which holds no JSON object, so the handlers treat it as an
// unreadable reply.
std::string BodyText(const std::optional<std::vector<uint8_t>>& body)
{
    return body ? std::string(body->begin(), body->end()) : std::string();
}

void LogUnreadableReply(const char* what)
{
    port::PlatformLog::Write((std::string("DIV2Controller : the ") + what + " reply is not a JSON object").c_str());
}

// What a configuration call must remember until its reply arrives. Channel and game code are
// copied because the shared configuration may have loaded another file by then; the configuration
// name is kept so that a retry can repeat the whole call.
struct CommonCsCall {
    std::string configurationName;
    bool isSave;
    DIV2Controller::CommonCsCompletion completion;
    std::string channel;
    Text gameCode;
    // The saved file as it was when the call started.
    Json::Value working{Json::objectValue};
};

// Step after a reply without a list: the saved copy, when saving is on and there is one.
void FallBack(const CommonCsCall& call)
{
    // The working copy is filled only when saving is on and a non-empty file was loaded.
    if (!call.isSave || call.working.empty()) {
        call.completion(false, Json::Value());
        return;
    }
    // The call is const, so looking up a missing channel gives null and adds nothing. A missing or
    // unreadable entry leads to an empty dictionary, which the next call does not accept as kept,
    // so it asks the service again.
    const Json::Value& saved = call.working[call.channel];
    Json::Value list = saved.isString() ? Custom::parsingByJson(saved.asString()) : Json::Value();
    Json::Value dictionary = DictionaryOf(list);
    DIV2Controller::commonCS()[call.channel] = dictionary;
    call.completion(true, dictionary);
}

void OnListReply(CommonCsCall call, const std::string& text)
{
    Json::Value reply = Custom::parsingByJson(text);
    if (!reply.isObject() || reply.empty()) {
        LogUnreadableReply("configuration");
        FallBack(call);
        return;
    }
    const Text geoLocation = TextOf(reply["geoLocation"]);
    // A configuration reply without a result code counts as success, unlike a security reply.
    if (ResultCodeOf(reply["resCode"], 0) != 0) {
        // A refusal changes the country code only if it brings one; a success below overwrites it
        // even with an absent one.
        if (geoLocation)
            DIV2Controller::setCountryCode(geoLocation);
        FallBack(call);
        return;
    }
    DIV2Controller::setCountryCode(geoLocation);
    Json::Value dictionary = DictionaryOf(reply["result"]);
    std::optional<std::string> listText = SavedListText(text);
    if (call.isSave && listText && call.gameCode) {
        // The list is saved as the service sent it, since a later call computes its checksum over
        // this text. Only this channel's entry changes; the others in the file are written back
        // with it.
        call.working[call.channel] = *listText;
        CVDataManager::get()->saveFile_data(*call.gameCode, call.working);
    }
    DIV2Controller::commonCS()[call.channel] = dictionary;
    call.completion(true, dictionary);
}

void OnListOutcome(CommonCsCall call, const std::optional<std::vector<uint8_t>>& body, int errorCode)
{
    // Allows one retry. The count is kept in the user defaults because the repeated call builds a
    // new CommonCsCall. A first 502 finds 0, sets 1 and calls again; a second finds 1, resets it
    // to 0 and fails.
    if (errorCode == kRetriedErrorCode && port::UserDefaults::Integer(kRetryCount) == 0) {
        // Set before the call is repeated, so that the outcome of the repeat already sees it.
        port::UserDefaults::Set(kRetryCount, 1);
        port::UserDefaults::Synchronize();
        DIV2Controller::getCommonCs_isSave_completion(call.configurationName, call.isSave, call.completion);
        return;
    }
    // Every outcome that is not retried resets the count, so a later call gets its own retry.
    port::UserDefaults::Set(kRetryCount, 0);
    port::UserDefaults::Synchronize();
    // A failed request ends here without the saved copy; FallBack serves only replies that arrived
    // with error code 0.
    if (errorCode != 0) {
        CVDebugLog(kDIV2ControllerClassName, __LINE__, "getCommonCs failed. - errorCode: " + std::to_string(errorCode));
        call.completion(false, Json::Value());
        return;
    }
    OnListReply(std::move(call), BodyText(body));
}

void OnSecurityOutcome(const DIV2Controller::SecurityCompletion& completion,
                       const std::optional<std::vector<uint8_t>>& body, int errorCode)
{
    if (errorCode != 0) {
        CVDebugLog(kDIV2ControllerClassName, __LINE__, "getSecurity failed. - errorCode: " + std::to_string(errorCode));
        completion(false, std::nullopt, std::nullopt);
        return;
    }
    Json::Value reply = Custom::parsingByJson(BodyText(body));
    if (!reply.isObject() || reply.empty())
        LogUnreadableReply("security");
    // A missing result code counts as a refusal here, so key and iv are taken only from a reply
    // that states success.
    if (!reply.isObject() || reply.empty() || ResultCodeOf(reply["resCode"], 1) != 0) {
        completion(false, std::nullopt, std::nullopt);
        return;
    }
    Text key;
    Text iv;
    for (const Json::Value& entry : reply["result"]) {
        if (!entry.isObject())
            continue;
        if (entry["key"] == "key")
            key = TextOf(entry["value"]);
        else if (entry["key"] == "iv")
            iv = TextOf(entry["value"]);
    }
    Json::Value security(Json::objectValue);
    // The iv is stored only together with a key. Without a key the stored object stays empty, and
    // the next getSecurity_completion asks the service again.
    if (key) {
        security["key"] = *key;
        if (iv)
            security["iv"] = *iv;
    }
    DIV2Controller::commonCS()[kSecurity] = security;
    completion(true, key, iv);
}

} // namespace

void DIV2Controller::getCommonCs_completion(const std::string& configurationName, CommonCsCompletion completion)
{
    getCommonCs_isSave_completion(configurationName, true, std::move(completion));
}

// Completes before returning when a kept dictionary exists or the channel or address is missing;
// otherwise it completes once the reply is handled.
void DIV2Controller::getCommonCs_isSave_completion(const std::string& configurationName, bool isSave,
                                                   CommonCsCompletion completion)
{
    std::shared_ptr<CVConfiguration> configuration = CVConfiguration::sharedConfiguration();
    configuration->loadFromFile(configurationName);
    const Text channel = configuration->channel();
    const Text address = configuration->div2Url();
    // Looked up before the address is required, so a kept dictionary is served even without one.
    if (channel) {
        const Json::Value kept = commonCS().get(*channel, Json::Value());
        if (kept.isObject() && !kept.empty()) {
            completion(true, kept);
            return;
        }
    }
    if (!channel || !address) {
        CVDebugLog(kDIV2ControllerClassName, __LINE__, "getCommonCs failed. - no service address or channel");
        completion(false, Json::Value());
        return;
    }

    // Takes over the completion; from here on only the copy inside the call may be used.
    CommonCsCall call{configurationName, isSave, std::move(completion), *channel, configuration->gameCode(), {}};
    CVRequest::Pairs fields = {{"serviceCode", *channel},
                               {"localeCode", configuration->locale().value_or("")},
                               {"zone", configuration->zoneType().value_or("")},
                               {"version", configuration->version().value_or("")}};
    // The checksum field has three forms: with a saved file, the checksum of this channel's saved
    // text, absent text counting as empty; with saving on but no file, no field at all; with
    // saving off, an empty field.
    if (isSave) {
        Json::Value saved = call.gameCode ? CVDataManager::get()->loadFile(*call.gameCode) : Json::Value();
        if (saved.isObject() && !saved.empty()) {
            // Copied before the lookup, because indexing a non-const Json::Value with a missing
            // key adds a null member, which would otherwise reach the saved file.
            call.working = saved;
            const Json::Value& entry = saved[*channel];
            fields.emplace_back("checksum", makeChecksum(TextOf(entry).value_or("")));
        }
    } else {
        fields.emplace_back("checksum", "");
    }
    PostForm(*address, fields,
             [call](const std::optional<std::vector<uint8_t>>& body, const Json::Value&, int errorCode) {
                 OnListOutcome(call, body, errorCode);
             });
}

void DIV2Controller::getSecurity_completion(const std::string& configurationName, SecurityCompletion completion)
{
    std::shared_ptr<CVConfiguration> configuration = CVConfiguration::sharedConfiguration();
    configuration->loadFromFile(configurationName);
    const Json::Value kept = commonCS().get(kSecurity, Json::Value());
    if (kept.isObject() && !kept.empty()) {
        completion(true, TextOf(kept["key"]), TextOf(kept["iv"]));
        return;
    }
    const Text address = configuration->div2Url();
    if (!address) {
        CVDebugLog(kDIV2ControllerClassName, __LINE__, "getSecurity failed. - no service address");
        completion(false, std::nullopt, std::nullopt);
        return;
    }
    // Sends a fixed version, where the configuration call sends the configured one.
    CVRequest::Pairs fields = {{"serviceCode", kSecurity},
                               {"gameCode", configuration->gameCode().value_or("")},
                               {"localeCode", configuration->locale().value_or("")},
                               {"zone", configuration->zoneType().value_or("")},
                               {"version", "1.0.0"}};
    // The reply carries the key and iv, so an "http:" address is switched to "https:" for this
    // call.
    PostForm(ReplaceAll(*address, "http:", "https:"), fields,
             [completion](const std::optional<std::vector<uint8_t>>& body, const Json::Value&, int errorCode) {
                 OnSecurityOutcome(completion, body, errorCode);
             });
}

// Holds one entry per channel plus the security entry. It is returned by reference, so handlers
// write into it directly and later calls see the change.
Json::Value& DIV2Controller::commonCS()
{
    static Json::Value store(Json::objectValue);
    return store;
}

DIV2Controller::Text DIV2Controller::getCountryCode()
{
    std::lock_guard<std::mutex> lock(g_countryMutex);
    return g_countryCode;
}

void DIV2Controller::setCountryCode(const Text& countryCode)
{
    std::lock_guard<std::mutex> lock(g_countryMutex);
    g_countryCode = countryCode;
}

// SHA-256 in lower-case hexadecimal over the text with the configured suffix appended; changing
// that setting changes the checksum even of unchanged text.
std::string DIV2Controller::makeChecksum(const std::string& text)
{
    return port::Sha256::LowerHex(text + port::Settings::GetString("sdk_checksum_suffix", "VerifyTagSuffixX"));
}

// Drops the channel dictionaries and the security entry from memory; saved files and the country
// code stay. The completion runs before this returns.
void DIV2Controller::clearCommonCs(ClearCompletion completion)
{
    commonCS() = Json::Value(Json::objectValue);
    completion(true);
}
