/*
 * Holds the signed-in state of one game's player and moves it between the keychain, the cookie
 * store, server replies and the caller's completion block. An object is made with a full set of
 * service addresses, loads the keychain at once, and needs setCryptoOption_initVector before it
 * can encrypt or decrypt anything. Replies to sign-in requests fill the token fields and their
 * cookies; onSignIn then reads the cookies back, saves the keychain and calls the pending block.
 * The sign-in flows, the screens and the account requests live in three helpers built on this
 * object, to which the public calls at the end are passed.
 */
#include "sdk/account/CVSign.h"

#include "port/core/Clock.h"
#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"
#include "port/net/CookieStore.h"
#include "port/plist/PropertyList.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSignAddressKeys.h"
#include "sdk/account/CVSignFlows.h"
#include "sdk/account/CVSignRequests.h"
#include "sdk/account/CVSignScreens.h"
#include "sdk/account/CVSignShared.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/XMLtoDictionaryModel.h"
#include "sdk/core/device/CVKeychainItem.h"
#include "sdk/core/device/Crypto.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/core/net/CVURLConnection.h"
#include "sdk/core/net/CVWebDomain.h"

#include <algorithm>

#include <cctype>

namespace {

// An object made with this game code switches on the process-wide flag below.
constexpr const char* kCompanionGameCode = "oxu";

// Shared by all CVSign objects of the process. The constructor can switch it on but does not
// switch it off, so making a second object for another game leaves it as it was.
bool g_isEveryCorvaneApp = false;
// Kept in memory only, and empty until getTrackingId first gets an id that is not empty.
std::optional<std::string> g_trackingId;

std::shared_ptr<CVResult> Result(int32_t code, const std::string& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

using CVJson::TextOf;

std::string Lowered(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for a negative value, which a plain
    // char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The cookie domain is the web domain (with or without a leading dot) or a host under it.
bool CoversWebDomain(const std::string& cookieDomain)
{
    std::string domain = Lowered(cookieDomain);
    if (!domain.empty() && domain[0] == '.')
        domain.erase(0, 1);
    const std::string web = Lowered(CVWebDomain());
    // The size test comes first so that the subtraction cannot wrap. With the web domain "a.test",
    // the domain "m.a.test" is compared from position 1, where ".a.test" matches, while "xa.test"
    // is compared from 0 and fails. The dot in the comparison is what keeps such lookalike names
    // out.
    return domain == web || (domain.size() > web.size() &&
                             domain.compare(domain.size() - web.size() - 1, std::string::npos, "." + web) == 0);
}

} // namespace

// Builds the object from addresses the caller already has. It gives null, with no reason, when an
// address is absent or the game code is empty; initWithConfig_completion is the way that reports
// why.
std::shared_ptr<CVSign> CVSign::initWithDictionary_gameCode_authType(const Json::Value& configuration,
                                                                     const Text& gameCode, const std::string& authType)
{
    if (!configuration.isObject() || !checkingConfig(configuration) || !gameCode || gameCode->empty())
        return nullptr;
    return std::shared_ptr<CVSign>(new CVSign(*gameCode, authType, configuration));
}

// Reads the game code and the sign-in kind from a property list in the bundle, then fetches the
// service addresses under the same file name. The object exists before the fetch is answered, but
// the caller gets it only once its addresses are complete; each failure gives a result and a null
// object.
void CVSign::initWithConfig_completion(const Text& fileName, ConfigCompletion completion)
{
    if (!completion)
        return;
    if (!fileName || fileName->empty()) {
        completion(Result(CVResult::kInvalidArgument, "Empty file name"), nullptr);
        return;
    }
    const std::optional<Json::Value> list =
        port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + *fileName + ".plist");
    // A file that is missing or does not hold a dictionary becomes an empty one, so it is reported
    // below as an empty game code.
    const Json::Value settings = list && list->isObject() ? *list : Json::Value(Json::objectValue);
    const Text gameCode = TextOf(settings["gamecode"]);
    if (!gameCode || gameCode->empty()) {
        completion(Result(CVResult::kInvalidArgument, "Empty game code"), nullptr);
        return;
    }
    const std::string auth = TextOf(settings["auth"]).value_or("");
    // An absent or empty "auth" means kFacebookAuth. The null value passed for the addresses
    // leaves the dictionary unset until the reply comes.
    std::shared_ptr<CVSign> sign(new CVSign(*gameCode, auth.empty() ? kFacebookAuth : auth, Json::Value()));
    // The callback's copy of the pointer owns the object while the fetch runs; if the fetch fails,
    // the object goes away with the callback.
    DIV2Controller::getCommonCs_completion(*fileName, [sign, completion](bool success, const Json::Value& commonCs) {
        if (!success) {
            completion(Result(CVResult::kRequestFailed, "Fail to get config"), nullptr);
        } else if (!commonCs.isObject() || !checkingConfig(commonCs)) {
            completion(Result(CVResult::kRequestFailed, "Fail to get sign url config, has no all urls"), nullptr);
        } else {
            // Filled in before the completion runs, since Configured reads the addresses from
            // here.
            sign->m_urlDictionary = commonCs;
            completion(Result(CVResult::kSuccess, "Success"), sign);
        }
    });
}

// The helpers are given this object while it is still being built, and no shared pointer owns it
// yet, so nothing reached from here may call shared_from_this. The keychain comes last:
// loadKeychain needs both the item and the game code.
CVSign::CVSign(const std::string& gameCode, const std::string& authType, const Json::Value& urlDictionary)
    : m_contentView(std::make_shared<port::ui::WebView>(port::ui::Rect())), m_gameCode(gameCode), m_authType(authType),
      m_flows(std::make_unique<CVSignFlows>(*this)), m_screens(std::make_unique<CVSignScreens>(*this)),
      m_requests(std::make_unique<CVSignRequests>(*this))
{
    if (gameCode == kCompanionGameCode)
        setEveryCorvaneApp(true);
    if (urlDictionary.isObject())
        m_urlDictionary = urlDictionary;
    m_keychainItem = CVKeychainItem::initWithIdentifier_accessGroup(kKeychainIdentifier, keychainAccessGroup());
    loadKeychain();
}

CVSign::~CVSign() = default;

// Each key of kCVSignAddressKeys must be there with a value other than null. The values themselves
// are not looked at, so an address of the wrong form passes here.
bool CVSign::checkingConfig(const Json::Value& configuration)
{
    if (!configuration.isObject())
        return false;
    for (const char* key : kCVSignAddressKeys)
        if (!configuration.isMember(key) || configuration[key].isNull())
            return false;
    return true;
}

// Takes the key and the initialisation vector together and works out the encrypted device key
// straight away. getUserByDeviceToken depends on that key, so this call has to come before it.
void CVSign::setCryptoOption_initVector(const std::string& cryptoKey, const std::string& cryptoInitVector)
{
    m_cryptoKey = cryptoKey;
    m_cryptoInitVector = cryptoInitVector;
    getCryptoDeviceKey();
}

// Tells that both halves were set, not that they fit the cipher; encryption and decryption can
// still fail and are checked where they are called.
bool CVSign::HasSecurity() const
{
    return m_cryptoKey && m_cryptoInitVector;
}

void CVSign::getCryptoDeviceKey()
{
    if (!HasSecurity())
        return;
    // When encryption fails, a device key from an earlier call stays in place.
    if (Text cipher = EncryptParam(GetUniqueDeviceKey::getUniqueDeviceKey()))
        m_cryptoDeviceKey = cipher;
}

// Undoes EncryptParam: hexadecimal text to bytes, then AES-256 decryption to text. It gives "" for
// missing input, missing keys and failed decryption alike, so a caller cannot tell these from a
// value that was really empty.
std::string CVSign::decryptParam(const Text& hex) const
{
    if (!hex || !HasSecurity())
        return "";
    std::optional<std::vector<uint8_t>> plain = Crypto::AES256DecryptWithKey_initializationVector(
        Crypto::dataFromHexString(*hex), *m_cryptoKey, *m_cryptoInitVector);
    return plain ? std::string(plain->begin(), plain->end()) : std::string();
}

// Joins the seed and the configured group with a dot: the seed "SEED1" and the default setting
// give "SEED1.example.corvane.sign". Without a seed there is no group, and the keychain item is
// made with none.
CVSign::Text CVSign::keychainAccessGroup()
{
    std::optional<std::string> seed = bundleSeedID();
    if (!seed)
        return std::nullopt;
    return *seed + "." + port::Settings::GetString("sdk_sign_in_keychain_group", "example.corvane.sign");
}

CVSign::Text CVSign::bundleSeedID()
{
    return GetUniqueDeviceKey::bundleSeedID();
}

// The item's account is the user key, and its data holds the persistent token and a dictionary of
// Facebook flags by game code. Parts that are missing leave their fields as they were, except the
// user key, which becomes empty.
void CVSign::loadKeychain()
{
    const Json::Value loaded = m_keychainItem->load();
    m_userKey = TextOf(loaded["account"]).value_or("");
    const Json::Value& data = loaded["data"];
    if (!data.isObject())
        return;
    if (const Text token = TextOf(data["persistentToken"]); token && !token->empty())
        m_persistentToken = *token;
    const Json::Value& facebookLogins = data["facebookLogin"];
    if (!facebookLogins.isObject())
        return;
    // The whole dictionary is kept, not just this game's flag, because saveKeychain writes it back
    // whole; without it the entries of other games would be lost.
    m_facebookLoginDictionary = facebookLogins;
    if (const Text flag = TextOf(facebookLogins[m_gameCode]))
        m_facebookLogin = *flag;
}

// Puts this game's flag into the dictionary loaded earlier and writes it with the persistent token
// under the current user key. The user key and the token must therefore be up to date before the
// call. A failed write is logged and does not reach the caller.
void CVSign::saveKeychain()
{
    m_facebookLoginDictionary[m_gameCode] = m_facebookLogin;
    Json::Value data(Json::objectValue);
    data["persistentToken"] = m_persistentToken;
    data["facebookLogin"] = m_facebookLoginDictionary;
    if (!m_keychainItem->save_data(m_userKey, data))
        port::PlatformLog::Write("CVSign : the keychain item CorvaneS was not written");
}

// Stores one session value so that getCookieDataOnHTTPCookie can find it again. The domain and the
// name must keep matching what that method looks for.
void CVSign::saveCookie_value(const std::string& name, const std::string& value)
{
    port::Cookie cookie;
    cookie.name = name;
    cookie.value = value;
    // The leading dot makes the cookie cover the hosts under the web domain too; CoversWebDomain
    // strips it before comparing.
    cookie.domain = "." + CVWebDomain();
    cookie.path = "/";
    // With an expiry date this is a lasting cookie and not one that ends with the session.
    cookie.expires = port::Clock::RealTime() + kCookieLifetime;
    cookie.version = 0;
    cookie.originUrl = "http://" + port::Settings::GetString("sdk_mobile_web_host", "m.corvane.example");
    port::CookieStore::Set(cookie);
}

// Copies the session cookies of the web domain into the fields and returns those it found under
// fixed key names. A field whose cookie is absent keeps its value. If two cookies carry the same
// name, the later one in the store's order wins.
Json::Value CVSign::getCookieDataOnHTTPCookie()
{
    // The first column must stay in lower case, since it is compared with the lowered cookie name.
    // That is how "userToken", as getCookieData writes it, is still found and returned as
    // "UserToken".
    const struct {
        const char* lowerName;
        const char* key;
        std::string CVSign::*field;
    } sessionCookies[] = {
        {"persistenttoken", "PersistentToken", &CVSign::m_persistentToken},
        {"publictoken", "PublicToken", &CVSign::m_publicToken},
        {"securetoken", "SecureToken", &CVSign::m_secureToken},
        {"usernumber", "UserNumber", &CVSign::m_userKey},
        {"usertoken", "UserToken", &CVSign::m_userToken},
        {"displaycn", "DisplayCn", &CVSign::m_pinId},
    };
    Json::Value found(Json::objectValue);
    for (const port::Cookie& cookie : port::CookieStore::All()) {
        if (!CoversWebDomain(cookie.domain))
            continue;
        const std::string name = Lowered(cookie.name);
        for (const auto& session : sessionCookies) {
            if (name != session.lowerName)
                continue;
            // Writes through the member pointer of the matching row, so a new cookie needs only a
            // new row in the table.
            this->*session.field = cookie.value;
            found[session.key] = cookie.value;
        }
    }
    return found;
}

// Takes the tokens out of a sign-in reply. It returns 0 on success, kNoResponse when there is no
// usable "response", and otherwise the server's error code as a number; the fields and cookies
// change only on success.
int CVSign::getCookieData(const Json::Value& reply)
{
    const Json::Value& response = CVJson::Member(reply, "response");
    if (!response.isObject())
        return kNoResponse;
    const Json::Value& errorCode = response["errorCode"];
    if (errorCode.isString() && errorCode.asString() == "0") {
        // Each row names the group and element in the reply, the cookie to write and the field to
        // fill. For example, "cn" under "clients" becomes the user key and the cookie
        // "UserNumber".
        const struct {
            const char* group;
            const char* element;
            const char* cookie;
            std::string CVSign::*field;
        } replyValues[] = {
            {"clients", "cn", "UserNumber", &CVSign::m_userKey},
            {"clients", "DisplayCn", "DisplayCn", &CVSign::m_pinId},
            {"cookies", "PublicToken", "PublicToken", &CVSign::m_publicToken},
            {"cookies", "SecureToken", "SecureToken", &CVSign::m_secureToken},
            {"servers", "PersistentSignToken", "PersistentToken", &CVSign::m_persistentToken},
            {"servers", "userToken", "userToken", &CVSign::m_userToken},
        };
        for (const auto& value : replyValues) {
            const Json::Value& group = response[value.group];
            const Text text = CVJson::MemberText(group, value.element);
            // A value the reply leaves out is skipped, so its field and cookie keep what they had.
            if (!text)
                continue;
            this->*value.field = *text;
            // The cookie has to follow the field: onSignIn reads the cookies back into the fields,
            // and an older cookie would otherwise overwrite the new value.
            saveCookie_value(value.cookie, *text);
        }
        return 0;
    }
    // Only the exact text "0" is success: a missing code, or one that merely reads as 0
    // ("00"), is no usable reply.
    const int code = Custom::intValue(errorCode);
    return code == 0 ? kNoResponse : code;
}

CVSign::ResultPtr CVSign::MakeResult(int32_t code, const std::string& message)
{
    return Result(code, message);
}

CVSign::Text CVSign::Configured(const char* key) const
{
    return TextOf(m_urlDictionary[key]);
}

// Encrypts with AES-256 and returns the bytes as hexadecimal text. Unlike decryptParam it gives no
// value on failure, which lets callers decide through Keyed whether a request can be sent.
CVSign::Text CVSign::EncryptParam(const std::string& plain) const
{
    if (!HasSecurity())
        return std::nullopt;
    std::optional<std::vector<uint8_t>> cipher = Crypto::AES256EncryptWithKey_initializationVector(
        std::vector<uint8_t>(plain.begin(), plain.end()), *m_cryptoKey, *m_cryptoInitVector);
    if (!cipher)
        return std::nullopt;
    return Crypto::toHexString(*cipher);
}

// Passes the request through when the encrypted value it needs could be made; otherwise it logs
// that and hands null to Send in its place.
std::shared_ptr<CVRequest> CVSign::Keyed(const std::shared_ptr<CVRequest>& request, bool keyed)
{
    if (keyed)
        return request;
    CVDebugLog(kCVSignClassName, __LINE__, "No security");
    return nullptr;
}

// Turns the connection's event into a text and an error code for the handler. The handler is
// copied into the callback, so whatever it captures lives until the reply has been dealt with.
void CVSign::Send(const std::shared_ptr<CVRequest>& request, ReplyHandler handler)
{
    CVURLConnection::initWithRequest(request)->setEvent(
        [handler](const std::optional<std::vector<uint8_t>>& body, const Json::Value&, int errorCode) {
            Text text;
            // A body that comes with an error code is withheld, so a handler that sees text knows
            // the call succeeded. An empty body without an error still counts as text.
            if (body && errorCode == 0)
                text = std::string(body->begin(), body->end());
            handler(text, errorCode);
        });
}

// Gives a null value for an absent or empty body without logging, since there was nothing to
// parse. A body that does not parse also gives null, but leaves a log line naming the request.
Json::Value CVSign::ParseReply(const Text& body, const char* request)
{
    if (!body || body->empty())
        return Json::Value();
    Json::Value reply = Custom::parsingByJson(*body);
    if (reply.isNull())
        port::PlatformLog::Write((std::string("CVSign : the ") + request + " reply is not JSON").c_str());
    return reply;
}

// Builds the header by hand from the field: the token "abc" gives "PublicToken=abc". It uses
// whatever m_publicToken holds at the time of the call.
std::vector<std::pair<std::string, std::string>> CVSign::PublicTokenCookie() const
{
    return {{"Cookie", "PublicToken=" + m_publicToken}};
}

// Asks the profile service for the user tied to this device, with the encrypted device key as the
// last part of the address. If that key was not made, Keyed drops the request, so the address
// built with an empty key is not used.
void CVSign::getUserByDeviceToken(UserCompletion completion)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        Configured("profile_url").value_or("") + "/device/user/" + m_cryptoDeviceKey.value_or(""), std::string("GET"));
    // The callback holds this pointer, which keeps the object alive until the reply is handled.
    std::shared_ptr<CVSign> self = shared_from_this();
    Send(Keyed(request, m_cryptoDeviceKey.has_value()),
         [self, completion](const Text& body, int errorCode) { self->ReceiveDeviceUser(body, errorCode, completion); });
}

// Completes with -1 when the call failed, with the server's number when the reply holds a "code",
// and with 0 and the user otherwise. Without a completion nothing is done, so the stored user is
// not refreshed either.
void CVSign::ReceiveDeviceUser(const std::optional<std::string>& body, int errorCode, const UserCompletion& completion)
{
    if (!completion)
        return;
    if (errorCode != 0 || !body) {
        completion(-1, nullptr);
        return;
    }
    const Json::Value reply = ParseReply(body, "device-user");
    if (CVJson::Holds(reply, "code")) {
        completion(Custom::intValue(reply["code"]), nullptr);
        return;
    }
    auto text = [&reply](const char* key) { return CVJson::MemberText(reply, key); };
    auto flag = [&reply](const char* key) { return port::PropertyList::IsTrue(CVJson::Member(reply, key)); };
    // The same user object is refilled on later calls, so code that still holds the pointer sees
    // the new values.
    if (!m_userAuth)
        m_userAuth = std::make_shared<CVUserAuth>();
    // The identifiers arrive encrypted, so one that is missing or cannot be decrypted is set to
    // "". The flags further down arrive as plain values.
    m_userAuth->setCn(decryptParam(text("encryptedCn")));
    m_userAuth->setEmailId(decryptParam(text("encryptedEmailId")));
    m_userAuth->setFacebookId(decryptParam(text("encryptedFacebookId")));
    m_userAuth->setMobileNumber(decryptParam(text("encryptedMobileNumber")));
    m_userAuth->setIsEmailIdSetting(flag("emailIdSettingFlag"));
    m_userAuth->setIsFacebookIdSetting(flag("facebookIdSettingFlag"));
    m_userAuth->setIsMobileNumberSetting(flag("mobileNumberSettingFlag"));
    completion(0, m_userAuth);
}

// Sends a sign-in form and reads the XML reply through getCookieData, so the tokens and cookies
// are already stored when the completion gets its number. It does not call the pending sign-in
// block; that is left to onSignIn and onChannelSignIn_ChannelCode_accessToken.
void CVSign::PostSignIn(const std::string& address, const std::vector<std::pair<std::string, std::string>>& params,
                        SignInRequestCompletion completion, bool keyed)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(address, std::string("POST"));
    request->setParams(params);
    std::shared_ptr<CVSign> self = shared_from_this();
    Send(Keyed(request, keyed), [self, completion](const Text& body, int) {
        // A failed call has no reply and so no "response".
        const int result =
            body ? self->getCookieData(XMLtoDictionaryModel::initWithXMLString(*body)->dictionaryFromXML())
                 : kNoResponse;
        if (completion)
            completion(result);
    });
}

// Hands out a copy of the pending block and, if asked, forgets it before the caller runs it. In
// that order the block can start another sign-in and set a new block without having it wiped on
// return.
CVSign::SignInBlock CVSign::PendingBlock(bool clear)
{
    SignInBlock block = m_signInBlock;
    if (clear)
        m_signInBlock = nullptr;
    return block;
}

// Ends a sign-in. On failure the block gets the last known user's number, if there is one, and no
// data. On success the cookies are read, the keychain is saved and the block gets the user key and
// the user token. The block is cleared either way, so it runs once.
void CVSign::onSignIn(const ResultPtr& result)
{
    // The block may drop the caller's last pointer to this object; this one keeps the fields valid
    // until the method returns.
    std::shared_ptr<CVSign> keepAlive = shared_from_this();
    const Text cn = m_userAuth ? m_userAuth->cn() : std::nullopt;
    if (!result || !result->isSuccess()) {
        if (SignInBlock block = PendingBlock(true))
            block(result, cn, Json::Value(), Json::Value());
        return;
    }
    port::UserDefaults::Set(kFirstLaunchKey, "YES");
    port::UserDefaults::Synchronize();
    // Must come before saveKeychain, which writes the user key and the persistent token that the
    // cookies may just have replaced.
    getCookieDataOnHTTPCookie();
    saveKeychain();
    if (SignInBlock block = PendingBlock(true)) {
        Json::Value serverData(Json::objectValue);
        serverData["userToken"] = m_userToken;
        block(result, m_userKey, serverData, Json::Value());
    }
}

// Ends a sign-in through an outside channel. Unlike onSignIn it leaves the block pending, so a
// later result can reach the same block, and it neither reads the cookies nor saves the keychain:
// the user key and token must already be in the fields.
void CVSign::onChannelSignIn_ChannelCode_accessToken(const ResultPtr& result, const std::string& channelCode,
                                                     const Text& accessToken)
{
    std::shared_ptr<CVSign> keepAlive = shared_from_this();
    SignInBlock block = PendingBlock(false);
    if (!result || !result->isSuccess()) {
        if (block)
            block(result, m_userAuth ? m_userAuth->cn() : std::nullopt, Json::Value(), Json::Value());
        return;
    }
    port::UserDefaults::Set(kFirstLaunchKey, "YES");
    port::UserDefaults::Synchronize();
    Json::Value serverData(Json::objectValue);
    serverData["userToken"] = m_userToken;
    Json::Value channelData(Json::objectValue);
    channelData["code"] = channelCode;
    // The key is left out when there is no token, so the block can tell a missing token from an
    // empty one.
    if (accessToken)
        channelData["accessToken"] = *accessToken;
    channelData["isFirstFacebook"] = m_isCompensation ? "1" : "0";
    // Good for one sign-in: it is cleared after being reported and before the block runs, so a
    // sign-in started from the block begins with "0".
    m_isCompensation = false;
    if (block)
        block(result, m_userKey, serverData, channelData);
}

// An empty block is ignored and leaves the pending one in place; this call cannot be used to
// cancel it.
void CVSign::setSignInBlock(SignInBlock block)
{
    if (block)
        m_signInBlock = std::move(block);
}

std::string CVSign::getTrackingId()
{
    if (g_trackingId)
        return *g_trackingId;
    const std::string uuid = GetUniqueDeviceKey::generateUuid();
    // An empty id is returned but not kept, so the next call tries again; once one is kept, all
    // later calls return it.
    if (!uuid.empty())
        g_trackingId = uuid;
    return uuid;
}

std::string CVSign::getVersion()
{
    return kVersion;
}

bool CVSign::isEveryCorvaneApp()
{
    return g_isEveryCorvaneApp;
}

void CVSign::setEveryCorvaneApp(bool isEveryCorvaneApp)
{
    g_isEveryCorvaneApp = isEveryCorvaneApp;
}

// The calls from here to signOut go straight to the flows helper. Completions are moved along, so
// this object keeps no copy of its own.
void CVSign::allSignInCallback()
{
    m_flows->allSignInCallback();
}

void CVSign::facebookLogin(FacebookCompletion completion)
{
    m_flows->facebookLogin(std::move(completion));
}

void CVSign::signIn_completion(const std::string& channel, SignInBlock completion)
{
    m_flows->signIn_completion(channel, std::move(completion));
}

void CVSign::signIn(SignInBlock completion)
{
    m_flows->signIn(std::move(completion));
}

void CVSign::deviceSignIn_completion(bool facebookCheck, SignInBlock completion)
{
    m_flows->deviceSignIn_completion(facebookCheck, std::move(completion));
}

void CVSign::persistedSignIn(SignInBlock completion)
{
    m_flows->persistedSignIn(std::move(completion));
}

void CVSign::persistedSignInNoDevice(SignInBlock completion)
{
    m_flows->persistedSignInNoDevice(std::move(completion));
}

void CVSign::deviceChannelSignIn_accessToken(const std::string& channelCode, const Text& accessToken)
{
    m_flows->deviceChannelSignIn_accessToken(channelCode, accessToken);
}

void CVSign::channelSignin_accessToken(const std::string& channelCode, const Text& accessToken)
{
    m_flows->channelSignin_accessToken(channelCode, accessToken);
}

void CVSign::facebookLoginWithCompensation(bool compensation)
{
    m_flows->facebookLoginWithCompensation(compensation);
}

void CVSign::checkCompensationTarget_completion(const std::string& facebookId,
                                                std::function<void(int errorCode)> completion)
{
    m_flows->checkCompensationTarget_completion(facebookId, std::move(completion));
}

void CVSign::showNetworkError()
{
    m_flows->showNetworkError();
}

void CVSign::refreshToken(std::function<void(bool refreshed)> completion)
{
    m_flows->refreshToken(std::move(completion));
}

std::string CVSign::signOut(const Text& option)
{
    return m_flows->signOut(option);
}

// From here to showStipulation the calls go to the screens helper in the same way.
void CVSign::signUpWithAgreement(SignInBlock completion)
{
    m_screens->signUpWithAgreement(std::move(completion));
}

void CVSign::signUp(SignInBlock completion)
{
    m_screens->signUp(std::move(completion));
}

void CVSign::showCorvanesSignInView(const std::shared_ptr<CVUserAuth>& userAuth)
{
    m_screens->showCorvanesSignInView(userAuth);
}

void CVSign::modifyEmail(ResultCompletion completion)
{
    m_screens->modifyEmail(std::move(completion));
}

void CVSign::modifyPassword(ResultCompletion completion)
{
    m_screens->modifyPassword(std::move(completion));
}

void CVSign::modifyPhoneNumber(ResultCompletion completion)
{
    m_screens->modifyPhoneNumber(std::move(completion));
}

void CVSign::setupPhoneNumber(ResultCompletion completion)
{
    m_screens->setupPhoneNumber(std::move(completion));
}

void CVSign::setProfile_completion(bool flag, ResultCompletion completion)
{
    m_screens->setProfile_completion(flag, std::move(completion));
}

void CVSign::addEveryCorvaneAccountInfo(ResultCompletion completion)
{
    m_screens->addEveryCorvaneAccountInfo(std::move(completion));
}

void CVSign::showPolicy()
{
    m_screens->showPolicy();
}

void CVSign::showStipulation()
{
    m_screens->showStipulation();
}

// The remaining calls go to the requests helper, which also answers getEmail and getPhoneNumber
// directly, without a completion.
void CVSign::setUser_completion(int type, ResultCompletion completion)
{
    m_requests->setUser_completion(type, std::move(completion));
}

void CVSign::setUserFacebookId_completion(const std::string& facebookId,
                                          std::function<void(int code, const Text& message)> completion)
{
    m_requests->setUserFacebookId_completion(facebookId, completion);
}

void CVSign::disconnectFromChannel_completionHandler(const Text& channel, ResultCompletion completion)
{
    m_requests->disconnectFromChannel_completionHandler(channel, std::move(completion));
}

void CVSign::getDeviceCountConnectedThisAccount(std::function<void(int code, int count)> completion)
{
    m_requests->getDeviceCountConnectedThisAccount(std::move(completion));
}

void CVSign::disconnectOtherDevice(std::function<void(int code, bool done)> completion)
{
    m_requests->disconnectOtherDevice(std::move(completion));
}

void CVSign::getLastLoginOfBuddy_completion(const std::string& userNumbers,
                                            std::function<void(int code, const Json::Value& reply)> completion)
{
    m_requests->getLastLoginOfBuddy_completion(userNumbers, completion);
}

void CVSign::getModifyUser(ResultCompletion completion)
{
    m_requests->getModifyUser(std::move(completion));
}

CVSign::Text CVSign::getEmail() const
{
    return m_requests->getEmail();
}

CVSign::Text CVSign::getPhoneNumber() const
{
    return m_requests->getPhoneNumber();
}
