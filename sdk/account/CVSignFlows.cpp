/*
 * Runs the sign-in, token refresh and sign-out flows on the engine it holds by reference. A
 * sign-in entry point stores the caller's block in the engine and sends a request. The reply
 * handler then ends the flow through the engine's onSignIn or
 * onChannelSignIn_ChannelCode_accessToken, or moves on to a Facebook login, an alert or the
 * engine's sign-in view. A native alert suspends the flow until DidDismiss resumes it from the
 * alert's tag, the button and state kept in members, so that state must be set before the alert is
 * shown.
 */
#include "sdk/account/CVSignFlows.h"

#include "port/clients/FacebookClient.h"
#include "port/core/DeviceInfo.h"
#include "port/net/CookieStore.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/Window.h"
#include "sdk/account/CVSignResources.h"
#include "sdk/account/CVSignShared.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/account/widgets/CVAlertView.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/ChannelCodes.h"
#include "sdk/core/Custom.h"
#include "sdk/core/XMLtoDictionaryModel.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/core/net/CVWebDomain.h"

#include <strings.h>

namespace {

constexpr const char* kFacebookChannelName = "facebook";
// The signOut option is compared with this text exactly, case included. Any other option, or none,
// makes signOut forget the Facebook session as well as close it.
constexpr const char* kKeepFacebookSession = "FACEBOOK_NO_CLEAR";
constexpr const char* kFacebookAccessTokenKey = "FacebookAccessToken";
constexpr const char* kPublicTokenCookie = "PublicToken";
// Read in two places: as the code of a device lookup, and as the "code" member inside the body of
// the compensation reply.
constexpr int kAccountNotFound = 404;
constexpr int kFailedLookup = -1;
// The status facebookLogin gives when the session closes on a failed login. It has the same number
// as kFailedLookup but is tested against a login status, not a lookup code, so the two must not be
// merged if either value changes.
constexpr int kFailedFacebookLogin = -1;

// Sign-in results of the device's account state.
constexpr int32_t kPlayerMustSignIn = 0x18001;
// Covers several cases: a lookup code other than 0 and -1, a lookup without an account object,
// and, for a stored session, an account whose cn is absent or empty.
constexpr int32_t kNoAccountData = 0x18002;
// The account exists but has neither an email id nor a Facebook id.
constexpr int32_t kNoLinkedAccount = 0x18003;

// Publisher and Companion differ in name but take the same branches in OnChannelLookup. Other
// collects every unrecognised text and is refused there.
enum class Channel { Facebook, Publisher, Companion, Device, Other };

// Names are compared without regard to case, codes as they are.
Channel ChannelOf(const std::string& channel)
{
    // For example, "FaceBook" and "1" both give Facebook, while "01" matches nothing and gives
    // Other.
    auto named = [&channel](const char* name) { return strcasecmp(channel.c_str(), name) == 0; };
    if (named("facebook") || channel == "1")
        return Channel::Facebook;
    if (named("corvanes") || channel == "0")
        return Channel::Publisher;
    // This channel is matched by name alone; it has no numeric code here.
    if (named("oxu"))
        return Channel::Companion;
    if (named("device") || channel == "-1")
        return Channel::Device;
    return Channel::Other;
}

} // namespace

// An alert can still be on screen when this object goes, and it refers to its delegate by plain
// pointer. Detaching keeps a later dismissal from calling a destroyed object. Alerts that belong
// to other delegates are left as they are.
CVSignFlows::~CVSignFlows()
{
    for (const std::shared_ptr<port::ui::AlertView>& alert : port::ui::Window::Alerts())
        if (alert->Delegate() == this)
            alert->SetDelegate(nullptr);
}

// Looks up the device's account before acting on the channel, because the same channel leads to
// different steps for a missing, an unlinked and a linked account. OnChannelLookup makes that
// choice.
void CVSignFlows::signIn_completion(const std::string& channel, SignInBlock completion)
{
    // The block goes into the engine rather than along the callbacks, since the result may come
    // much later from an alert or the sign-in view. A block stored by an earlier flow is replaced.
    m_sign.m_signInBlock = std::move(completion);
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    m_sign.getUserByDeviceToken([self, channel](int code, const std::shared_ptr<CVUserAuth>& userAuth) {
        self->OnChannelLookup(channel, code, userAuth);
    });
}

// The tests run from the most general failure to the channel itself, so their order decides the
// result. With code 404, "facebook" starts a login and "device" ends in kNoAccountData; an unknown
// name also gives kNoAccountData on 404 and reaches kNotSupported only when the lookup succeeds.
void CVSignFlows::OnChannelLookup(const std::string& channel, int code, const std::shared_ptr<CVUserAuth>& userAuth)
{
    const Channel kind = ChannelOf(channel);
    // Tested first, so that a lookup that failed is not taken for a device without an account.
    if (code == kFailedLookup) {
        m_sign.onSignIn(CVSign::MakeResult(CVResult::kNetworkUnavailable, "Network unavailable"));
        return;
    }
    // With no account on the device there is no earlier Facebook id to warn about, so the login
    // starts at once, with the compensation check.
    if (code == kAccountNotFound && kind == Channel::Facebook) {
        facebookLoginWithCompensation(true);
        return;
    }
    if (code == kAccountNotFound && (kind == Channel::Publisher || kind == Channel::Companion)) {
        m_sign.showCorvanesSignInView(nullptr);
        return;
    }
    // Also catches code 0 without an account object, so userAuth can be dereferenced from here on.
    if (code != 0 || !userAuth) {
        m_sign.onSignIn(CVSign::MakeResult(kNoAccountData, "This devicekey has no account data"));
        return;
    }
    // Kept beyond this call because later Facebook logins are compared with it, after userAuth
    // itself may be gone.
    m_previousFacebookId = userAuth->facebookId();
    switch (kind) {
    case Channel::Facebook:
        // An account already linked to Facebook first shows the player which id it holds, and the
        // login follows from DidDismiss without the compensation check. An unlinked one logs in
        // straight away with the check.
        if (userAuth->isFacebookIdSetting()) {
            const CVSignResources strings(kCVSignClassName, __LINE__);
            ShowAlert(kFacebookAccountAlert, strings,
                      strings.text("CVFacebookAccountNoticeTitle") + "\n" +
                          strings.text("CVFacebookAccountNoticeTitleDesc") + "\n\n" +
                          m_previousFacebookId.value_or("") + "\n\n" + strings.text("CVFacebookAccountNoticeContent"),
                      "CVStringConfirm");
        } else {
            facebookLoginWithCompensation(true);
        }
        return;
    case Channel::Publisher:
    case Channel::Companion:
        // A linked account goes to the sign-in view. An unlinked one asks first: button 0 starts a
        // new account through signUpWithAgreement, button 1 continues to the sign-in view.
        if (userAuth->isEmailIdSetting() || userAuth->isFacebookIdSetting()) {
            m_sign.showCorvanesSignInView(userAuth);
        } else {
            const CVSignResources strings(kCVSignClassName, __LINE__);
            ShowAlert(kSignInNowAlert, strings, strings.text("CVSignInNowAlertContent"), "CVStringNewAccount",
                      "CVStringContinueLogin");
        }
        return;
    case Channel::Device:
        // The stored block is passed by value, so the callee moves a copy back into the same
        // member and the caller's block is kept.
        deviceSignIn_completion(false, m_sign.m_signInBlock);
        return;
    case Channel::Other:
        m_sign.onSignIn(CVSign::MakeResult(CVResult::kNotSupported, "Channel code '" + channel + "' is not supported"));
        return;
    }
}

void CVSignFlows::signIn(SignInBlock completion)
{
    // The plain sign-in is a device sign-in followed by the Facebook check.
    deviceSignIn_completion(true, std::move(completion));
}

// Signs in with the enciphered device key alone. With facebookCheck set, a success also starts
// allSignInCallback; flows that have already dealt with Facebook, or must not prompt for it, pass
// false.
void CVSignFlows::deviceSignIn_completion(bool facebookCheck, SignInBlock completion)
{
    m_sign.m_signInBlock = std::move(completion);
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    // The final argument tells PostSignIn whether a device key exists at all, which the empty-text
    // fallback in the form would otherwise hide.
    m_sign.PostSignIn(
        m_sign.Configured("signin_url").value_or("") + "ByDevice",
        {{"encryptedDeviceKey", m_sign.m_cryptoDeviceKey.value_or("")},
         {"locale", port::DeviceInfo::LocaleIdentifier()},
         {"gameCode", m_sign.m_gameCode}},
        [self, facebookCheck](int result) {
            if (result != 0) {
                self->m_sign.onSignIn(SignInFailure(result));
                return;
            }
            // The check is started but its finding is not awaited: success is reported next, and a
            // mismatch found later shows up as an alert.
            if (facebookCheck)
                self->allSignInCallback();
            self->m_sign.onSignIn(CVSign::MakeResult(CVResult::kSuccess, "Success"));
        },
        m_sign.m_cryptoDeviceKey.has_value());
}

void CVSignFlows::persistedSignIn(SignInBlock completion)
{
    m_sign.m_signInBlock = std::move(completion);
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    m_sign.getUserByDeviceToken(
        [self](int code, const std::shared_ptr<CVUserAuth>& userAuth) { self->OnPersistedLookup(code, userAuth); });
}

// Each test below rules out one reason not to resume: no network, no account, no cn, no linked id,
// a signed-out player. What passes them all signs in through Facebook if that was the last way in,
// otherwise by device key.
void CVSignFlows::OnPersistedLookup(int code, const std::shared_ptr<CVUserAuth>& userAuth)
{
    if (code == kFailedLookup) {
        m_sign.onSignIn(CVSign::MakeResult(CVResult::kNetworkUnavailable, "Network unavailable"));
        return;
    }
    if (code != 0 || !userAuth) {
        m_sign.onSignIn(CVSign::MakeResult(kNoAccountData, "This device key has no account data"));
        return;
    }
    m_previousFacebookId = userAuth->facebookId();
    // An absent cn and an empty one are treated alike.
    if (userAuth->cn().value_or("").empty()) {
        m_sign.onSignIn(CVSign::MakeResult(kNoAccountData, "This device key has no account data"));
        return;
    }
    // From here on the account has an email id, a Facebook id or both.
    if (!userAuth->isEmailIdSetting() && !userAuth->isFacebookIdSetting()) {
        m_sign.onSignIn(CVSign::MakeResult(kNoLinkedAccount, "This devicekey is not connected any accounts"));
        return;
    }
    const Json::Value firstLaunch = port::UserDefaults::Object(CVSign::kFirstLaunchKey);
    // signOut writes "NO" under this key, and a key that was never written counts the same. Any
    // other stored value, such as "YES", lets the session resume.
    const bool signedOut = firstLaunch.isNull() || (firstLaunch.isString() && firstLaunch.asString() == "NO");
    if (signedOut) {
        // The result's message carries the account to sign in with. The email id wins over the
        // Facebook id, and the message stays empty when there is only a Facebook id and the last
        // sign-in was not through Facebook.
        std::string account;
        if (userAuth->isEmailIdSetting())
            account = userAuth->emailId().value_or("");
        else if (m_sign.m_authType == kFacebookAuth)
            account = userAuth->facebookId().value_or("");
        m_sign.onSignIn(CVSign::MakeResult(kPlayerMustSignIn, account));
        return;
    }
    // Both conditions are needed: an account may hold a Facebook id while its player signs in by
    // email, and that player should not meet a Facebook login.
    if (userAuth->isFacebookIdSetting() && m_sign.m_authType == kFacebookAuth) {
        std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
        facebookLogin([self](int status, const Text& accessToken, const Text& facebookId) {
            self->OnPersistedFacebookLogin(status, accessToken, facebookId);
        });
        return;
    }
    deviceSignIn_completion(false, m_sign.m_signInBlock);
}

// Compares the Facebook user now logged in with the id of the device's account. A match signs in
// at once; a difference is put to the player, since going on would use another account.
void CVSignFlows::OnPersistedFacebookLogin(int status, const Text& accessToken, const Text& facebookId)
{
    if (status != 0) {
        // Resets the flag so that a failed login does not leave the finding of an earlier
        // compensation check behind.
        m_sign.m_isCompensation = false;
        m_sign.onSignIn(status == kFailedFacebookLogin
                            ? CVSign::MakeResult(CVResult::kRequestTimeout, "Request timeout")
                            : CVSign::MakeResult(CVResult::kUnknown, "unknown"));
        return;
    }
    if (facebookId == m_previousFacebookId) {
        deviceChannelSignIn_accessToken(kFacebookChannelCode, accessToken);
        return;
    }
    // DidDismiss receives just the alert and a button index, so the token waits here. "Yes" signs
    // in with it; "No" closes the Facebook session and falls back to the device key.
    m_facebookToken = accessToken;
    const CVSignResources strings(kCVSignClassName, __LINE__);
    ShowAlert(kAnotherFacebookAlert, strings,
              strings.text("CVFacebookAnotherAccountNoticeTitle") + "\n\n" + m_previousFacebookId.value_or("") +
                  "\n\n" + strings.text("CVFacebookAnotherAccountNoticeContent"),
              "CVStringNo", "CVStringYes");
}

// Resumes from the persistent token instead of the device key, so no account lookup comes first.
void CVSignFlows::persistedSignInNoDevice(SignInBlock completion)
{
    m_sign.m_signInBlock = std::move(completion);
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    m_sign.PostSignIn(m_sign.Configured("signin_url").value_or(""),
                      {{"persistentSignToken", m_sign.m_persistentToken}, {"gameCode", m_sign.m_gameCode}},
                      [self](int result) {
                          if (result != 0) {
                              self->m_sign.onSignIn(SignInFailure(result));
                              return;
                          }
                          // The keychain is written before the result goes out, so the new state
                          // is already stored when the caller's block runs.
                          self->m_sign.saveKeychain();
                          self->m_sign.onSignIn(CVSign::MakeResult(CVResult::kSuccess, "Success"));
                      });
}

// Sends the device key along with the channel's token, to the channel address with "WithDevice"
// added. channelSignin_accessToken is the variant without the key, and both share one outcome
// handler.
void CVSignFlows::deviceChannelSignIn_accessToken(const std::string& channelCode, const Text& accessToken)
{
    m_sign.PostSignIn(m_sign.Configured("channel_signin_url").value_or("") + "WithDevice",
                      {{"encryptedDeviceKey", m_sign.m_cryptoDeviceKey.value_or("")},
                       {"accessToken", accessToken.value_or("")},
                       {"channelCode", channelCode},
                       {"gameCode", m_sign.m_gameCode},
                       {"locale", port::DeviceInfo::LocaleIdentifier()}},
                      ChannelSignInOutcome(accessToken), m_sign.m_cryptoDeviceKey.has_value());
}

void CVSignFlows::channelSignin_accessToken(const std::string& channelCode, const Text& accessToken)
{
    m_sign.PostSignIn(m_sign.Configured("channel_signin_url").value_or(""),
                      {{"accessToken", accessToken.value_or("")},
                       {"channelCode", channelCode},
                       {"gameCode", m_sign.m_gameCode},
                       {"locale", port::DeviceInfo::LocaleIdentifier()}},
                      ChannelSignInOutcome(accessToken));
}

// Builds the handler for both channel sign-ins. The token is captured by value because the
// reference may no longer be valid when the reply arrives; a failure reports no token at all.
CVSignFlows::SignInRequestCompletion CVSignFlows::ChannelSignInOutcome(const Text& accessToken)
{
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    return [self, accessToken](int result) {
        if (result != 0) {
            self->m_sign.onChannelSignIn_ChannelCode_accessToken(SignInFailure(result), kFacebookChannelName,
                                                                 std::nullopt);
            return;
        }
        self->m_sign.saveKeychain();
        self->m_sign.onChannelSignIn_ChannelCode_accessToken(CVSign::MakeResult(CVResult::kSuccess, "Success"),
                                                             kFacebookChannelName, accessToken);
    };
}

CVSignFlows::ResultPtr CVSignFlows::SignInFailure(int result)
{
    return CVSign::MakeResult(result == CVSign::kNoResponse ? CVResult::kSessionNotRenewed : CVResult::kRequestFailed,
                              "ErrorCode: " + std::to_string(result));
}

// Does nothing unless the last sign-in was through Facebook. It looks the account up again, logs
// in to Facebook and raises an alert when the ids differ; a failed lookup, an unlinked account or
// a nonzero login status simply returns here.
void CVSignFlows::allSignInCallback()
{
    if (m_sign.m_authType != kFacebookAuth)
        return;
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    m_sign.getUserByDeviceToken([self](int code, const std::shared_ptr<CVUserAuth>& userAuth) {
        if (code != 0 || !userAuth || !userAuth->isFacebookIdSetting())
            return;
        self->facebookLogin([self](int status, const Text&, const Text& facebookId) {
            if (status != 0 || facebookId == self->m_previousFacebookId)
                return;
            const CVSignResources strings(kCVSignClassName, __LINE__);
            self->ShowAlert(kFacebookCannotUseAlert, strings, strings.text("CVFacebookCannotUseDesc"),
                            "CVStringConfirm");
        });
    });
}

// Gives the completion a status, the access token and the Facebook id. Status 0 comes with the
// token, while a nonzero status comes with neither token nor id. An open session needs just the id
// request; otherwise a session is opened first and OnFacebookSession goes on from there.
void CVSignFlows::facebookLogin(FacebookCompletion completion)
{
    if (port::FacebookClient::IsActiveSessionOpen()) {
        // Read before the request starts, so the completion gets the token of the session the
        // request was made for, even if the session changes meanwhile.
        const std::string token = port::FacebookClient::ActiveSessionAccessToken();
        port::FacebookClient::StartGraphRequest(
            "me", Json::Value(), "GET",
            [token, completion](const Json::Value& result, const std::optional<port::FacebookError>& error) {
                if (!completion)
                    return;
                if (error)
                    completion(error->code, std::nullopt, std::nullopt);
                else
                    completion(0, token, CVJson::TextOf(result["id"]));
            });
        return;
    }
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    port::FacebookClient::OpenActiveSession({"email"}, true, [self, completion](port::FacebookSessionState state) {
        self->OnFacebookSession(state, completion);
    });
}

// Open and ClosedLoginFailed are the states that settle a login. Others are logged and leave the
// completion uncalled, so a passing state is not mistaken for a result.
void CVSignFlows::OnFacebookSession(port::FacebookSessionState state, const FacebookCompletion& completion)
{
    if (state == port::FacebookSessionState::ClosedLoginFailed) {
        if (completion)
            completion(kFailedFacebookLogin, std::nullopt, std::nullopt);
        return;
    }
    if (state != port::FacebookSessionState::Open) {
        CVDebugLog(kCVSignClassName, __LINE__, "Facebook Status: " + std::to_string(static_cast<int>(state)));
        return;
    }
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    port::FacebookClient::StartGraphRequest(
        "me", Json::Value(), "GET",
        [self, completion](const Json::Value& result, const std::optional<port::FacebookError>& error) {
            if (error) {
                CVDebugLog(kCVSignClassName, __LINE__, "error: " + error->description);
                // Keeps Facebook's own domain and error code, so the receiver can tell this from
                // the engine's own failures.
                self->m_sign.onSignIn(CVResult::initWithDomain_response_message(std::string(CVResult::kFacebookDomain),
                                                                                error->code, error->description));
                return;
            }
            // Set once the id request has succeeded, not as soon as the session opens.
            self->m_sign.m_facebookLogin = "1";
            if (completion)
                completion(0, port::FacebookClient::ActiveSessionAccessToken(), CVJson::TextOf(result["id"]));
        });
}

// With compensation set, the token is stored and the Facebook id checked before the channel
// sign-in; without it, the sign-in follows the login directly. A failed login means "User
// canceled" here, whereas the stored-session flow reports it as a timeout.
void CVSignFlows::facebookLoginWithCompensation(bool compensation)
{
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    facebookLogin([self, compensation](int status, const Text& accessToken, const Text& facebookId) {
        if (status != 0) {
            self->m_sign.m_isCompensation = false;
            self->m_sign.onSignIn(status == kFailedFacebookLogin
                                      ? CVSign::MakeResult(CVResult::kUserCancelled, "User canceled")
                                      : CVSign::MakeResult(CVResult::kUnknown, "Unknown"));
            return;
        }
        if (!compensation) {
            self->deviceChannelSignIn_accessToken(kFacebookChannelCode, accessToken);
            return;
        }
        // The check below is asynchronous and its callback signs in from this member, so it has to
        // be set first.
        self->m_facebookToken = accessToken;
        port::UserDefaults::Set(kFacebookAccessTokenKey, accessToken.value_or(""));
        port::UserDefaults::Synchronize();
        // The error code is ignored on purpose of the flow: the sign-in goes ahead whatever the
        // check finds, and the finding itself is left in m_isCompensation.
        self->checkCompensationTarget_completion(facebookId.value_or(""), [self](int) {
            self->deviceChannelSignIn_accessToken(kFacebookChannelCode, self->m_facebookToken);
        });
    });
}

// Asks the profile service about the enciphered Facebook id. A body with "code" 404 sets
// m_isCompensation to true; a missing body, a reply that is not an object, or one with another
// code or none sets it to false.
void CVSignFlows::checkCompensationTarget_completion(const std::string& facebookId,
                                                     std::function<void(int errorCode)> completion)
{
    const Text enciphered = m_sign.EncryptParam(facebookId);
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(
        m_sign.Configured("profile_url").value_or("") + "/device/user/" + enciphered.value_or(""), std::string("GET"));
    std::shared_ptr<CVSignFlows> self = m_sign.KeptAlive(this);
    // Keyed is told whether the enciphering worked, because a failure would otherwise look like an
    // empty last path segment.
    m_sign.Send(m_sign.Keyed(request, enciphered.has_value()), [self, completion](const Text& body, int errorCode) {
        const Json::Value reply = body ? CVSign::ParseReply(body, "compensation") : Json::Value();
        self->m_sign.m_isCompensation =
            reply.isObject() && reply.isMember("code") && Custom::intValue(reply["code"]) == kAccountNotFound;
        if (completion)
            completion(errorCode);
    });
}

// The cancel title is button 0 and the optional other title button 1, which is the order
// DidDismiss relies on. The tag and delegate are set before Show so that a dismissal finds both in
// place.
void CVSignFlows::ShowAlert(AlertTag tag, const CVSignResources& strings, const std::string& message,
                            const char* cancelKey, const char* otherKey)
{
    std::vector<std::string> others;
    if (otherKey)
        others.push_back(strings.text(otherKey));
    auto alert = std::make_shared<port::ui::AlertView>(strings.text("CVFacebookNoticeUpper"), message,
                                                       strings.text(cancelKey), others);
    alert->SetTag(tag);
    alert->SetDelegate(this);
    alert->Show();
}

// Resumes the flow that raised the alert.
void CVSignFlows::DidDismiss(port::ui::AlertView& alert, int buttonIndex)
{
    // Holds the object until the switch is done, even if a block run from one of the cases lets go
    // of the engine.
    std::shared_ptr<CVSignFlows> keepAlive = m_sign.KeptAlive(this);
    switch (alert.Tag()) {
    case kFacebookAccountAlert:
        // The alert has a single button, so the index is not looked at.
        facebookLoginWithCompensation(false);
        break;
    case kAnotherFacebookAlert:
        if (buttonIndex == 1) {
            deviceChannelSignIn_accessToken(kFacebookChannelCode, m_facebookToken);
        } else {
            // The open session belongs to a Facebook user the player has just declined. It is
            // closed before the device sign-in, which passes false so that no new Facebook login
            // is started.
            CloseFacebookSession();
            deviceSignIn_completion(false, m_sign.m_signInBlock);
        }
        break;
    case kFacebookCannotUseAlert:
        CloseFacebookSession();
        break;
    case kSignInNowAlert:
        if (buttonIndex == 1)
            m_sign.showCorvanesSignInView(m_sign.m_userAuth);
        else
            m_sign.signUpWithAgreement(m_sign.m_signInBlock);
        break;
    }
}

// Does nothing when there is no active session, so callers need not test for one. Forgetting the
// session comes last, as the two calls before it act on the active session.
void CVSignFlows::CloseFacebookSession(bool keepActive)
{
    if (!port::FacebookClient::HasActiveSession())
        return;
    port::FacebookClient::CloseAndClearActiveSessionTokenInformation();
    port::FacebookClient::CloseActiveSession();
    if (!keepActive)
        port::FacebookClient::ClearActiveSession();
}

// Offers a retry after a network failure. "Retry" runs the stored-session flow again with the same
// stored block, and the other button ends it with a timeout result.
void CVSignFlows::showNetworkError()
{
    const CVSignResources strings(kCVSignClassName, __LINE__);
    std::shared_ptr<CVAlertView> alert = CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(
        strings.text("CVStringNetworkError"), strings.text("CVStringNetworkErrorDescription"),
        strings.text("CVStringConfirm"), {strings.text("CVStringRetry")});
    // The alert's handler holds a weak pointer, so an open alert does not keep the flows alive;
    // once they are gone, its buttons do nothing.
    std::weak_ptr<CVSignFlows> weak = m_sign.KeptAlive(this);
    alert->setEvent([weak](int buttonIndex) {
        std::shared_ptr<CVSignFlows> self = weak.lock();
        if (!self)
            return;
        if (buttonIndex == 1)
            self->persistedSignIn(self->m_sign.m_signInBlock);
        else
            self->m_sign.onSignIn(CVSign::MakeResult(CVResult::kRequestTimeout, "Request timeout"));
    });
    alert->show();
}

// Asks for a new public token and puts it into the cookie store. The completion gets true after
// the cookie is in place, and false, with the cookies untouched, when the reply has no token or an
// empty one.
void CVSignFlows::refreshToken(std::function<void(bool refreshed)> completion)
{
    std::shared_ptr<CVRequest> request =
        CVRequest::initWithUrl_method(m_sign.Configured("refresh_token_url").value_or("") +
                                          "?publicToken=" + Custom::stringByURLEncoding(m_sign.m_publicToken) +
                                          "&secureToken=" + Custom::stringByURLEncoding(m_sign.m_secureToken),
                                      std::string("GET"));
    m_sign.Send(request, [completion](const Text& body, int) {
        if (!completion)
            return;
        // A missing body becomes an empty object, so it takes the same path as a reply without a
        // token.
        const Json::Value reply =
            body ? XMLtoDictionaryModel::initWithXMLString(*body)->dictionaryFromXML() : Json::Value(Json::objectValue);
        const Json::Value& group = reply["refreshToken"];
        const Text token = CVJson::MemberText(group, "publicToken");
        if (!token || token->empty()) {
            completion(false);
            return;
        }
        // Removes cookies of this name whatever their domain or path, so an old token cannot be
        // sent beside the new one.
        for (const port::Cookie& cookie : port::CookieStore::All())
            if (cookie.name == kPublicTokenCookie)
                port::CookieStore::Delete(cookie);
        port::Cookie cookie;
        cookie.name = kPublicTokenCookie;
        cookie.value = Custom::stringByURLEncoding(*token);
        // The leading dot makes the cookie apply to the subdomains as well.
        cookie.domain = "." + CVWebDomain();
        cookie.path = "/";
        port::CookieStore::Set(cookie);
        completion(true);
    });
}

// Clears the local session and returns the id of the account that was signed in: the email id if
// set, else the Facebook id, else empty text.
std::string CVSignFlows::signOut(const Text& option)
{
    // OnPersistedLookup reads this value, so the next stored-session sign-in asks the player to
    // sign in rather than resuming.
    port::UserDefaults::Set(CVSign::kFirstLaunchKey, "NO");
    port::UserDefaults::Synchronize();
    port::CookieStore::DeleteAll();
    if (m_sign.m_authType == kFacebookAuth)
        CloseFacebookSession(option == std::string(kKeepFacebookSession));
    // The tokens are emptied before saveKeychain, since saving first would store the old ones.
    // m_userAuth is left alone, which is why the account can still be named below.
    m_sign.m_userKey.clear();
    m_sign.m_persistentToken.clear();
    m_sign.m_publicToken.clear();
    m_sign.m_secureToken.clear();
    m_sign.m_userToken.clear();
    m_sign.saveKeychain();
    if (!m_sign.m_userAuth)
        return std::string();
    if (m_sign.m_userAuth->isEmailIdSetting())
        return m_sign.m_userAuth->emailId().value_or("");
    if (m_sign.m_userAuth->isFacebookIdSetting())
        return m_sign.m_userAuth->facebookId().value_or("");
    return std::string();
}
