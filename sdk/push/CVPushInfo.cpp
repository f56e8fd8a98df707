/*
 * Turns a push registration into JSON and back. The factories fill a fresh record from arguments,
 * a JSON object or JSON text, and getData writes it out under the same key names that
 * initWithDictionary reads. Texts are optional, so a text that was never set is told apart from an
 * empty one and is not written.
 */
#include "sdk/push/CVPushInfo.h"

#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"

namespace {

using CVJson::MemberText;

} // namespace

// The service type is not a parameter: records built here carry kServiceType. The user key is set
// even when absent, so getData writes "userKey": "" rather than leaving the key out.
CVPushInfo CVPushInfo::initWithRegistraionId_deviceKey_serviceCode_flag_userKey(const std::string& registrationId,
                                                                                const std::string& deviceKey,
                                                                                const Text& serviceCode, int32_t flag,
                                                                                const Text& userKey)
{
    CVPushInfo info;
    info.m_pushAllowFlag = flag;
    info.m_pushRegistrationId = registrationId;
    info.m_pushServiceType = kServiceType;
    info.m_serviceCode = serviceCode;
    info.m_deviceKey = deviceKey;
    info.m_userKey = userKey.value_or("");
    return info;
}

CVPushInfo CVPushInfo::initWithRegistraionId_deviceKey_serviceCode_flag(const std::string& registrationId,
                                                                        const std::string& deviceKey,
                                                                        const Text& serviceCode, int32_t flag)
{
    return initWithRegistraionId_deviceKey_serviceCode_flag_userKey(registrationId, deviceKey, serviceCode, flag,
                                                                    std::nullopt);
}

// The service type is taken as read and not forced to kServiceType.
CVPushInfo CVPushInfo::initWithDictionary(const Json::Value& dictionary)
{
    CVPushInfo info;
    // Looking up a name in a JsonCpp value that is neither an object nor null is an error, so
    // other kinds stop here. They leave the user key unset, while an empty object {} gives it "".
    if (!dictionary.isObject())
        return info;
    info.m_pushAllowFlag = Custom::intValue(dictionary["pushAllowFlag"]);
    info.m_pushRegistrationId = MemberText(dictionary, "pushRegistrationID");
    info.m_pushServiceType = Custom::intValue(dictionary["pushServiceType"]);
    info.m_serviceCode = MemberText(dictionary, "serviceCode");
    info.m_deviceKey = MemberText(dictionary, "deviceKey");
    info.m_userKey = MemberText(dictionary, "userKey").value_or("");
    return info;
}

CVPushInfo CVPushInfo::initWithJsonString(const std::string& json)
{
    const Json::Value parsed = Custom::parsingByJson(json);
    return parsed.isObject() ? initWithDictionary(parsed) : CVPushInfo();
}

// Both integers are written even when 0, so a default-made record gives {"pushAllowFlag": 0,
// "pushServiceType": 0} and nothing else.
Json::Value CVPushInfo::getData() const
{
    Json::Value data(Json::objectValue);
    data["pushAllowFlag"] = m_pushAllowFlag;
    data["pushServiceType"] = m_pushServiceType;
    const std::pair<const char*, const Text*> texts[] = {{"pushRegistrationID", &m_pushRegistrationId},
                                                         {"serviceCode", &m_serviceCode},
                                                         {"deviceKey", &m_deviceKey},
                                                         {"userKey", &m_userKey}};
    // The first star follows the pointer to the member, the second takes the text out of the
    // optional. The test must come first, as an empty optional has no text to read.
    for (const auto& text : texts)
        if (*text.second)
            data[text.first] = **text.second;
    return data;
}

std::optional<std::vector<uint8_t>> CVPushInfo::getJsonData() const
{
    return Custom::getJsonData(getData());
}
