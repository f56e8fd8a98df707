/*
 * Answers the support screens' lookups and runs the two good-review requests. Configuration values
 * come from a property list in the bundle, and the player key from a parameter or a cookie,
 * depending on the channel. Both requests go to the same path: GET fetches the prompt's data and
 * POST claims the reward. Each picks its values by channel, then hands the connection a closure
 * that sorts the answer into no usable reply, a refusal by the service, or success. The class
 * keeps no state between calls.
 */
#include "sdk/support/CVCustomerServiceDataController.h"

#include "port/core/DeviceInfo.h"
#include "port/core/Paths.h"
#include "port/net/CookieStore.h"
#include "port/plist/PropertyList.h"
#include "port/ui/views/View.h"
#include "port/ui/views/Window.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/device/Crypto.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVURLConnection.h"
#include "sdk/support/CVCustomerSupportLog.h"
#include "sdk/support/CVReviewData.h"

#include <algorithm>

#include <cctype>
#include <cstdio>

namespace {

using Text = CVCustomerServiceDataController::Text;

constexpr const char* kServicePath = "/goodReview";
constexpr const char* kImageFolder = "CVCustomerSupportResources.bundle/images/";

Json::Value ConfigurationList(const std::string& fileName)
{
    if (fileName.empty())
        return Json::Value();
    const std::optional<Json::Value> list =
        port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + fileName + ".plist");
    // A list that is missing or not a dictionary becomes a null value, so the lookups below end as
    // absent or kChannelUnknown.
    return list && list->isObject() ? *list : Json::Value();
}

// The text's UTF-8 bytes enciphered, as upper-case hex; "(null)" when it cannot be.
std::string Enciphered(const Text& text, const Text& key, const Text& vector)
{
    if (!text || !key || !vector)
        return "(null)";
    const std::optional<std::vector<uint8_t>> cipher = Crypto::AES256EncryptWithKey_initializationVector(
        std::vector<uint8_t>(text->begin(), text->end()), *key, *vector);
    return cipher ? Crypto::toHexString(*cipher) : "(null)";
}

std::string Lowered(std::string text)
{
    // The unsigned char matters: tolower is undefined for most negative values, which bytes above
    // 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The reply as a JSON object; null when it is none.
Json::Value ReplyObject(const std::optional<std::vector<uint8_t>>& body)
{
    if (!body)
        return Json::Value();
    Json::Value reply = Custom::jsonObject(std::string(body->begin(), body->end()));
    // Arrays, numbers and texts become null here, because the callers subscript the reply by name,
    // which jsoncpp accepts only for objects and null.
    return reply.isObject() ? reply : Json::Value();
}

bool IsFailure(const Json::Value& reply)
{
    return Custom::intValue(reply["errorCode"]) != 0;
}

std::string Address(const Text& url)
{
    // The path is appended as it is, so url should not end in a slash. An absent url yields
    // "(null)/goodReview".
    return url.value_or("(null)") + kServicePath;
}

// {"accessToken": enciphered, "client_id", "sdkver"} as compact JSON.
std::string SignExtraData(const Json::Value& params, const Text& key, const Text& vector)
{
    // accessToken is always present, as "(null)" when it cannot be enciphered, while client_id and
    // sdkver go in as plain text and are left out when absent.
    Json::Value extra(Json::objectValue);
    extra["accessToken"] = Enciphered(CVCustomerServiceDataController::param(params, "accessToken"), key, vector);
    for (const char* name : {"client_id", "sdkver"}) {
        if (const Text value = CVCustomerServiceDataController::param(params, name))
            extra[name] = *value;
    }
    return Custom::getJsonString(extra).value_or("");
}

} // namespace

Text CVCustomerServiceDataController::getDIV2GameCode(const std::string& fileName)
{
    return CVJson::MemberText(ConfigurationList(fileName), "gamecode");
}

int CVCustomerServiceDataController::getDIV2channelCode(const std::string& fileName)
{
    // The comparison is exact: "Kakao" with a capital gives kChannelUnknown, which the parameter
    // check in CVCustomerServiceManager turns down.
    const std::string name = CVJson::MemberText(ConfigurationList(fileName), "auth").value_or("");
    if (name == "kakao")
        return kChannelKakao;
    if (name == "facebook")
        return kChannelFacebook;
    if (name == "corvanes")
        return kChannelCorvanes;
    return kChannelUnknown;
}

Text CVCustomerServiceDataController::findCookieValue(const std::string& name)
{
    for (const port::Cookie& cookie : port::CookieStore::All()) {
        // Only the cookie's name is lowered, so name must be passed in lower case; "UserNumber"
        // would match nothing. The first match ends the search even when its value is empty,
        // without trying later cookies.
        if (Lowered(cookie.name) != name)
            continue;
        return cookie.value.empty() ? std::nullopt : Text(cookie.value);
    }
    return std::nullopt;
}

Text CVCustomerServiceDataController::getChannelUserId()
{
    return findCookieValue("usernumber");
}

std::string CVCustomerServiceDataController::getDeviceName()
{
    return port::DeviceInfo::Model();
}

Text CVCustomerServiceDataController::logUserKey(const std::string& fileName, const Json::Value& params)
{
    if (getDIV2channelCode(fileName) == kChannelKakao)
        return param(params, "pinId");
    return getChannelUserId();
}

void CVCustomerServiceDataController::requestGoodReview_initVector_url_params_fileName_completion(
    const Text& key, const Text& vector, const Text& url, const Json::Value& params, const std::string& fileName,
    ReviewCompletion completion)
{
    const int channel = getDIV2channelCode(fileName);
    std::string address = Address(url);
    // Hex digits and "(null)" contain none of the characters that queryValue replaces, so the key
    // goes in unescaped. Other channels send no user key, only their code, for instance 2 for
    // facebook.
    if (channel == kChannelKakao)
        address += "?userKey=" + Enciphered(param(params, "pinId"), key, vector) + "&channelCode=1";
    else
        address += "?channelCode=" + std::to_string(channel);
    address += "&serviceCode=" + getDIV2GameCode(fileName).value_or("(null)");

    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl(address);
    request->setMethod("GET");
    std::shared_ptr<CVURLConnection> connection = CVURLConnection::initWithRequest(request);
    connection->setEvent(
        [completion](const std::optional<std::vector<uint8_t>>& body, const Json::Value&, int errorCode) {
            if (!completion)
                return;
            // A transport error discards any body. No usable reply then reports false without a
            // message, a nonzero errorCode reports false with the service's errorMessage, and only
            // success carries data.
            const Json::Value reply = errorCode == 0 ? ReplyObject(body) : Json::Value();
            if (reply.isNull()) {
                completion(false, std::nullopt, nullptr);
                return;
            }
            if (IsFailure(reply)) {
                completion(false, Custom::textForm(reply["errorMessage"]), nullptr);
                return;
            }
            completion(true, std::nullopt, CVReviewData::fromReply(reply));
        });
}

void CVCustomerServiceDataController::requestRewardGoodReview_initVector_url_params_fileName_logUrl_completion(
    const Text& key, const Text& vector, const Text& url, const Json::Value& params, const std::string& fileName,
    const Text& logUrl, RewardCompletion completion)
{
    const int channel = getDIV2channelCode(fileName);
    CVRequest::Pairs form;
    if (channel == kChannelKakao) {
        form.emplace_back("userKey", Enciphered(param(params, "pinId"), key, vector));
        form.emplace_back("signExtraData", queryValue(SignExtraData(params, key, vector)));
    }
    form.emplace_back("channelCode", std::to_string(channel));
    form.emplace_back("serviceCode", queryValue(getDIV2GameCode(fileName).value_or("(null)")));

    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl(Address(url));
    request->setMethod("POST");
    request->setParams(form);
    // Read before sending, so the log names the player who asked even if the sign-in cookie
    // changes before the answer arrives.
    const Text userKey = logUserKey(fileName, params);
    std::shared_ptr<CVURLConnection> connection = CVURLConnection::initWithRequest(request);
    connection->setEvent([fileName, logUrl, userKey, completion](const std::optional<std::vector<uint8_t>>& body,
                                                                 const Json::Value&, int errorCode) {
        const Json::Value reply = errorCode == 0 ? ReplyObject(body) : Json::Value();
        // Without a usable reply nothing goes to the game log, which covers only answers from the
        // service. The completion is tested at each exit rather than once at the top, because the
        // log is written even when nobody waits for the result.
        if (reply.isNull()) {
            if (completion)
                completion(false, std::nullopt);
            return;
        }
        if (IsFailure(reply)) {
            CVCustomerSupportLog::rewardFail_url_userKey(fileName, logUrl, userKey);
            if (completion)
                completion(false, Custom::textForm(reply["errorMessage"]));
            return;
        }
        const Json::Value& code = reply["rewardCode"];
        // A missing, null or empty rewardCode is logged as an empty text; any other value, such as
        // the number 7, passes through with its type.
        const bool empty = code.isNull() || (code.isString() && code.asString().empty());
        CVCustomerSupportLog::rewardSuccess_fileName_url_userKey(empty ? Json::Value("") : code, fileName, logUrl,
                                                                 userKey);
        if (completion)
            completion(true, std::nullopt);
    });
}

void CVCustomerServiceDataController::changeFrameSubView_buttonSize(port::ui::View& view, const port::ui::Size& size)
{
    for (const std::shared_ptr<port::ui::View>& subview : view.Subviews()) {
        const port::ui::Rect frame = subview->Frame();
        subview->SetFrame(port::ui::Rect::Make(frame.x, frame.y, size.width, size.height));
    }
}

std::string CVCustomerServiceDataController::loadBundleImage(const std::string& name)
{
    return kImageFolder + name;
}

port::ui::ViewController* CVCustomerServiceDataController::topMostController()
{
    // The pointer is not owned by the caller and may be null, so test it and use it at once.
    return port::ui::Window::TopMostController();
}

std::string CVCustomerServiceDataController::queryValue(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        // "%" has to be in the set, or a text already holding "%26" would be decoded into "&" at
        // the other end. As an example, "a b&c" becomes "a%20b%26c".
        if (c == '&' || c == '#' || c == '%' || c == '+' || c == ' ') {
            // Room for the percent sign, two hex digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

Text CVCustomerServiceDataController::param(const Json::Value& params, const char* key)
{
    return CVJson::MemberText(params, key);
}
