#pragma once
// The SDK's dispatcher: one object for the process that owns the session state and the
// modules (sign-in engine and community client, or in Kakao mode the Kakao adapter; the
// push client and the account event log), starts the SDK (configuration, cookies, remote
// configuration, modules, security key, first push registration, game-start record),
// checks each public call against the channel's operation table and the session's age,
// takes over the application delegate at launch and clears the sign-in keychain item on
// request. Results it decides itself have the domain "REVAVURI_ZAZ" and reach their
// completion on a later main-loop turn. Its session half signs the player in and out
// (through the sign-in engine, or the Kakao adapter in Kakao mode), keeps the push
// registration in step with the signed-in player, reads the session's identity and
// tokens from the publisher's cookies, runs the account screens and device requests,
// and posts game events to the game-log service. Its people half answers every question
// about users in one user model whichever channel the SDK signs in with (Kakao users,
// Facebook friends and the publisher's profiles become CVUser records), lists and adds
// buddies, sends messages and story posts, and writes each success's account event.
// Each area is a small class of its own that the dispatcher owns and forwards to; they
// share the start-up's modules and the session's identity through one state. Main thread.

#include "port/ui/views/AlertViewDelegate.h"
#include "sdk/community/CVChannelUser.h"
#include "sdk/community/CVUser.h"
#include "sdk/session/CVSessionState.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class CVAppDelegate;
class CVBuddyList;
class CVChannelAvailableAPI;
class CVCommunity;
class CVKakaoAdapter;
class CVMessage;
class CVResult;
class CVSessionAccount;
class CVSessionBuddies;
class CVSessionGameLog;
class CVSessionImages;
class CVSessionKakao;
class CVSessionMessages;
class CVSessionPush;
class CVSessionSignIn;
class CVSessionTokens;
class CVSessionUserConversions;
class CVSessionUsers;
class CVSessionViews;
class CVSign;
class CVUserLinkedState;
class CorvaneLog;
class QCMConnector;

namespace port {
class ApplicationDelegate;
namespace ui {
class ViewController;
}
} // namespace port

class CVManager : private port::ui::AlertViewDelegate {
  public:
    using Text = std::optional<std::string>;
    using ResultPtr = std::shared_ptr<CVResult>;
    using Completion = std::function<void(const ResultPtr& result)>;
    // (result, user key, token dictionary {"userToken"} or null, channel dictionary or null).
    using SignInCompletion = std::function<void(const ResultPtr& result, const Text& userKey, const Json::Value& tokens,
                                                const Json::Value& channel)>;
    // (result, user key, {"accessToken", "refreshToken"} as far as the adapter holds them).
    using KakaoSignInCompletion =
        std::function<void(const ResultPtr& result, const Text& userKey, const Json::Value& tokens)>;
    // (result, the Kakao dictionary or null).
    using KakaoDictionaryCompletion = std::function<void(const ResultPtr& result, const Json::Value& dictionary)>;
    // (result, the Kakao error as {"code", "description"} or null).
    using KakaoExecuteCompletion = std::function<void(const ResultPtr& result, const Json::Value& error)>;
    using CountCompletion = std::function<void(const ResultPtr& result, int count)>;
    // (result, an always absent text, the nickname).
    using AccessCompletion = std::function<void(const ResultPtr& result, const Text& unused, const Text& nickname)>;
    using FlagCompletion = std::function<void(const ResultPtr& result, bool flag)>;
    // (result, the player's user key or none).
    using UserKeyCompletion = std::function<void(const ResultPtr& result, const Text& userKey)>;
    using LinkedStateCompletion =
        std::function<void(const ResultPtr& result, const std::shared_ptr<CVUserLinkedState>& state)>;
    using UserCompletion = std::function<void(const ResultPtr& result, const std::shared_ptr<CVUser>& user)>;
    using UserListCompletion = std::function<void(const ResultPtr& result, const std::optional<CVUserList>& users)>;
    using ChannelUserCompletion =
        std::function<void(const ResultPtr& result, const std::shared_ptr<CVChannelUser>& user)>;
    using ChannelUserListCompletion =
        std::function<void(const ResultPtr& result, const std::optional<CVChannelUserList>& users)>;
    // (result, the address-book entries or null).
    using EntriesCompletion = std::function<void(const ResultPtr& result, const Json::Value& entries)>;
    // (result, the error value {"domain", "code", "description"} or null).
    using ErrorCompletion = std::function<void(const ResultPtr& result, const Json::Value& error)>;
    using BuddyListCompletion = std::function<void(const ResultPtr& result, const std::shared_ptr<CVBuddyList>& list)>;
    // Users of the own platform, or people of an outside channel.
    using PeopleList = std::variant<CVUserList, CVChannelUserList>;
    using ChannelBuddiesCompletion = std::function<void(
        const ResultPtr& result, const std::optional<PeopleList>& played, const std::optional<PeopleList>& unplayed)>;
    using KeysCompletion =
        std::function<void(const ResultPtr& result, const std::optional<std::vector<std::string>>& keys)>;
    // (result, the service's reply value, or null on a failure).
    using ValueCompletion = std::function<void(const ResultPtr& result, const Json::Value& value)>;

    static constexpr const char* kVersion = "2.2.3_r2";
    static constexpr const char* kCommonVersion = "1.2.3_r5";
    static constexpr const char* kPushIdKey = "Corvanes.push.id";
    static constexpr const char* kPushUserKeyKey = "Corvanes.push.userkey";
    static constexpr const char* kPushVersionKey = "Corvanes.push.version";
    static constexpr const char* kPushFailKey = "Corvanes.push.fail";
    static constexpr const char* kPushLocaleKey = "Corvanes.push.locale";
    static constexpr const char* kPushFlagKey = "Corvanes.push.flag";
    static constexpr int kKeychainAlertYes = 0;

    static CVManager& sharedInstance();
    ~CVManager() override;

    // Starts the SDK with the bundle's configuration list of that name; the push token is
    // the device token when there is one, else the given registration id.
    void initialize_pushRegistrationId_completion(const std::string& configurationName, const Text& pushRegistrationId,
                                                  Completion completion);
    // 81921 when the channel does not allow the operation; with the flag exactly 1 the
    // session-validity check decides, else 0 "Success".
    void isAccessPermission_isCheckValidAuth_completion(const Text& name, int checkValidAuth, Completion completion);
    // Passes at once in Kakao mode, while signed out and up to 9,900 s after the last
    // sign-in; then refreshes the token, from 10,500 s on signs in again.
    void checkValidAuth(Completion completion);
    void getSecurityKey_completion(const std::string& configurationName, Completion completion);
    // Keeps the application's current delegate and puts the proxy in its place.
    void changeDelegate();
    // Ends the SDK's run: gives the application back the delegate the proxy took over and
    // drops the modules, the session and everything the start-up kept, as before the
    // first start.
    void shutDown();
    // Asks whether to clear the sign-in keychain item; answers 0 "Success" at once.
    void clearKeychainData(Completion completion);
    Text bundleSeedID() const;
    Json::Value getVersions() const;

    // The module an operation needs, or null after completing it, once and on a later
    // main-loop turn, with 65538 "<Module> Component is nil".
    std::shared_ptr<CVSign> signOrFail(const Completion& completion) const;
    std::shared_ptr<CVCommunity> communityOrFail(const Completion& completion) const;
    std::shared_ptr<QCMConnector> pushOrFail(const Completion& completion) const;
    std::shared_ptr<CVKakaoAdapter> kakaoOrFail(const Completion& completion) const;
    // "PublicToken=" followed by the sign-in engine's public token, or "(null)".
    std::string pushCookie() const;
    // Exactly "kakao": the Kakao adapter replaces the sign-in engine and community client.
    bool isKakaoMode() const;

    // Sign-in and sign-out. A success sets the user key and the sign-in time, brings the
    // push registration, the exception reporter and the account event log up to date and
    // writes the event; the completion gets the engine's four values unchanged.
    void signUp(SignInCompletion completion);
    void signIn(SignInCompletion completion);
    // "kakao" or "2" only in Kakao mode, any other code only outside it; the engine's
    // call starts on a later main-loop turn.
    void channelSignIn_completion(const Text& channelCode, SignInCompletion completion);
    void persistedSignIn(SignInCompletion completion);
    // 0 with the signed-out account's id as the message.
    void signOut_completion(const Text& option, Completion completion);

    // Account screens and requests of the sign-in engine and the community client.
    // Only "1" and "facebook" (any case) can be disconnected.
    void disconnectFromChannel_completionHandler(const Text& channelCode, Completion completion);
    // Not offered: 81921.
    void withDraw(Completion completion);
    void modifyId(Completion completion);
    void modifyPassword(Completion completion);
    void modifyPhoneNumber(Completion completion);
    void setNickname(Completion completion);
    void setProfile_completion(const Json::Value& profile, Completion completion);
    void showPolicy();
    void showStipulation();
    void getDeviceCountConnectedThisAccount(CountCompletion completion);
    void disconnectOtherDevice(Completion completion);
    // Registers the game access; a success keeps the nickname.
    void access(AccessCompletion completion);

    // The session's identity and tokens, from the cookies of the publisher's web domain
    // (in Kakao mode from the adapter and the user defaults).
    Text findCookieValue(const std::string& lowerCaseName) const;
    Text getPersistentToken() const;
    Text getPublicToken() const;
    Text getUserToken() const;
    Text getUserTokenForCorvane() const;
    Text getUserKey() const;
    Text getPinId() const;
    bool isSigned() const;
    const std::string& getNickname() const { return m_state.nickname; }
    const std::string& getProfileImageUrl() const { return m_state.profileImage; }
    const std::string& getThumbnailImageUrl() const { return m_state.thumbnailImage; }
    const std::string& getIntroduceText() const { return m_state.introduceText; }

    // Push registration.
    // Registers the device token when something relevant changed since the last success.
    void sendUpdatePush();
    void sendUpdatePushInfo(const Text& userKey);
    // Updates the registration with the stored id; nothing without a push client.
    void sendPushUpdateDeviceInfo(Completion completion);
    void sendUpdatePushInfo_pushAllowFlag_completion(const Text& registrationId, int pushAllowFlag,
                                                     Completion completion);
    void checkUpdatePush();
    void enablePushNotification_completion(bool allow, Completion completion);
    void getPushNotification(FlagCompletion completion);
    void sendPush_completion(const Json::Value& parameters, Completion completion);

    // The game log: the record gets the game code, the user key and the device's IPv4
    // address, and is posted to "game_log_url"; dropped before the security step.
    void sendGameLog(const Json::Value& record);
    // The last IPv4 address in the system's order, loop-back included; "error" without one.
    std::string getIPAddress() const;
    // Creates the tracking log once; events before it are dropped.
    void initLogTracking(const Json::Value& basicInfo);
    void sendLogTracking(const Json::Value& event);

    // The Kakao adapter's answers as results: an error becomes a "KAKAO_SDK" result with
    // its code and description.
    void signInWithKakao(KakaoSignInCompletion completion);
    void persistedSignInWithKakao(KakaoSignInCompletion completion);
    void signOutWithKakao(Completion completion);
    void getUserWithKakao(KakaoDictionaryCompletion completion);
    void getBuddyListWithKakao(KakaoDictionaryCompletion completion);
    // Kinds 0 message, 1 story post, 2 unregister; others answer 86017.
    void executeWithKakao_parameters_metaInfo_completion(int kind, const Json::Value& parameters,
                                                         const Json::Value& metaInfo,
                                                         KakaoExecuteCompletion completion);

    // Account entry points. One-call sign-in through the configured channel, checked with
    // the access call outside Kakao mode (a failed check signs out again).
    void login(UserKeyCompletion completion);
    void persistedLogin(UserKeyCompletion completion);
    void unregister(Completion completion);
    // Links an e-mail account (0), a mobile number (1) or a Facebook account (2).
    void setUser_completion(int32_t type, Completion completion);
    void getUserLinkedState(LinkedStateCompletion completion);
    Text getEmail() const;
    Text getPhoneNumber() const;
    Text getCryptoKey() const;
    Text getCryptoIv() const;

    // Users in the SDK's one user model, whatever channel they come from.
    std::shared_ptr<CVUser> getConvertedKakaoUser(const Json::Value& kakaoUser) const;
    // Always a list: empty for none.
    CVUserList getConvertedKakaoUserList(const Json::Value& kakaoUsers) const;
    std::shared_ptr<CVUser> getConvertedFacebookUser(const CVChannelUser& channelUser) const;
    CVUserList getConvertedFacebookUserList(const std::optional<CVChannelUserList>& channelUsers) const;
    // Completes the community module's own record in place and returns it.
    const std::shared_ptr<CVUser>& getConvertedCorvaneUser(const std::shared_ptr<CVUser>& user) const;
    const std::optional<CVUserList>& getConvertedCorvaneUserList(const std::optional<CVUserList>& users) const;

    // User queries; each answers once, an account event written after a success.
    void getUser(UserCompletion completion);
    // getUser without the Facebook channel's branch.
    void getCorvaneUser(UserCompletion completion);
    // Search types: 0 user keys, 1 mobile numbers, 2 e-mail ids, 3 pin ids.
    void getUserList_params_completion(int32_t type, const std::vector<std::string>& values,
                                       UserListCompletion completion);
    void getChannelUserList_channelUserKeyList_completion(const Text& channelCode,
                                                          const std::vector<std::string>& channelUserKeys,
                                                          ChannelUserListCompletion completion);
    // The publisher codes "corvane" and "0" answer the player's own channel user.
    void getChannelUser_channelCode_completion(const Text& channelUserKey, const Text& channelCode,
                                               ChannelUserCompletion completion);
    // The Kakao user dictionary; Kakao mode only.
    void getChannelUser(KakaoDictionaryCompletion completion);
    void getInviteListFromPhoneBook(EntriesCompletion completion);
    // Channel actions (0 message, 1 story post, 2 unregister): Kakao codes ("kakao", "2")
    // only in Kakao mode, other codes only outside it.
    void execute_parameters_extra_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                         const Json::Value& extra, const Text& channelCode,
                                                         ErrorCompletion completion);
    void execute_parameters_extraInfos_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                              const Json::Value& extraInfos, const Text& channelCode,
                                                              ValueCompletion completion);
    void sendTalk_message_object_completion(const Text& userKey, const Text& message, const Json::Value& object,
                                            Completion completion);

    // Buddies: the list of the configured channel split by who plays the game.
    void getBuddies(BuddyListCompletion completion);
    // getBuddies without the Facebook channel's branch.
    void getCorvaneBuddies(BuddyListCompletion completion);
    void getChannelBuddyList_completion(const Text& channelCode, ChannelBuddiesCompletion completion);
    // The Kakao friends dictionary; Kakao mode only.
    void getChannelBuddyList(KakaoDictionaryCompletion completion);
    void addBuddyOnContacts(Completion completion);
    void addBuddyOnChannel_completion(const Text& channelCode, Completion completion);
    // The community service's buddy operations: 0 "Success" with the value, 65539
    // "Network unavailable" or 65538 "Community error code: <code>" with none.
    void getBuddyCount(CountCompletion completion);
    void getPlayBuddyList(KeysCompletion completion);
    void getBlockBuddyList(UserListCompletion completion);
    void getBuddyList(UserListCompletion completion);
    void getDeletedBuddyList(UserListCompletion completion);
    void addBuddy_completion(const std::string& userKey, ValueCompletion completion);
    void deleteBuddy_completion(const std::string& userKey, FlagCompletion completion);
    void addBlockBuddy_completion(const std::string& userKey, ValueCompletion completion);
    void deleteBlockBuddy_completion(const std::string& userKey, FlagCompletion completion);
    void getPlayGamesOfBuddy_completion(const Text& serviceCode, ValueCompletion completion);
    void getLastLoginOfBuddy_completion(const std::string& userKey, ValueCompletion completion);
    void setActivate_completion(bool activate, Completion completion);
    std::shared_ptr<std::map<std::string, std::string>> getBuddiesPhoneNumber();
    // A message to a buddy in the configured channel's form.
    void sendMessage_completion(const CVMessage& message, ErrorCompletion completion);
    // A Kakao story post.
    void storyPost_completion(const Json::Value& parameters, ErrorCompletion completion);

    // The web-view overlays on the game's behalf: the caller's parameters completed with
    // the session's identity (and the Kakao session in Kakao mode), the module's events
    // as 0 shown, 1 closed, 2 not shown, 3 an action. The handler is used when the flag
    // is exactly 1, else the parent. In Kakao mode without a Kakao token nothing opens and
    // a handler gets 2.
    using ViewHandler = std::function<void(int32_t code)>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;
    void createBanner_rotationType_positionType_skinType(const ViewControllerPtr& parent, int32_t rotationType,
                                                         int32_t positionType, int32_t skinType);
    void createNoticeView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                            const ViewControllerPtr& parent);
    void createNoticeView_parameters_popupHandler(const Text& configurationName, const Json::Value& parameters,
                                                  ViewHandler handler);
    void createNoticeView_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                      const Json::Value& parameters,
                                                                      const ViewControllerPtr& parent, int isCompletion,
                                                                      ViewHandler handler);
    void createPopupView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                           const ViewControllerPtr& parent);
    void createPopupView_parameters_popupHandler(const Text& configurationName, const Json::Value& parameters,
                                                 ViewHandler handler);
    void createPopupView_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                     const Json::Value& parameters,
                                                                     const ViewControllerPtr& parent, int isCompletion,
                                                                     ViewHandler handler);
    void createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                            const ViewControllerPtr& parent);
    void createCouponView_parameters_popupHanlder(const Text& configurationName, const Json::Value& parameters,
                                                  ViewHandler handler);
    void createCouponView_parameters_parent_isCompletion_popupHanlder(const Text& configurationName,
                                                                      const Json::Value& parameters,
                                                                      const ViewControllerPtr& parent, int isCompletion,
                                                                      ViewHandler handler);
    void createAchievementView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                 const ViewControllerPtr& parent);
    void createAchievementView_parameters_popupHanlder(const Text& configurationName, const Json::Value& parameters,
                                                       ViewHandler handler);
    void createAchievementView_parameters_parent_isCompletion_popupHanlder(const Text& configurationName,
                                                                           const Json::Value& parameters,
                                                                           const ViewControllerPtr& parent,
                                                                           int isCompletion, ViewHandler handler);
    // Reports a completed achievement task ({"achievementCode", ...}) through the
    // achievement module, with the configuration the SDK was started with.
    void reportAchievement_completionHandler(const Json::Value& parameters, Completion completion);
    // The navigation-bar pictures by name ("CVImageNavigationBackground", ...): the PNG
    // file, empty for an unknown name, none when its text does not decode.
    void makeImageData();
    std::optional<std::vector<uint8_t>> getImageData(const std::string& name) const;
    // Standard Base64, white space and "=" skipped; none for another stray character or a
    // single sextet left at the end.
    static std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text);

    // Support entry points.
    void getModifyUser(Completion completion);
    void showConsult_completion(const std::string& configurationName, Completion completion);
    void showReview_completion(const std::string& configurationName, Completion completion);

    // The platform error value of a result: {"domain": "corvanes", "code", "description"}.
    static Json::Value ErrorValue(const ResultPtr& result);
    // Compact JSON for a log line, token values replaced by their length.
    static std::string LoggedJson(const Json::Value& value);
    // Completes on a later main-loop turn.
    static void completeLater(const Completion& completion, const ResultPtr& result);
    static ResultPtr result(int32_t code, const std::string& message);

    port::ApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(port::ApplicationDelegate* delegate) { m_delegate = delegate; }
    const std::shared_ptr<CVAppDelegate>& cvAppDelegate() const { return m_cvAppDelegate; }
    const Json::Value& commonCs() const { return m_state.commonCs; }
    const std::shared_ptr<CVSign>& sign() const { return m_state.sign; }
    const std::shared_ptr<CVCommunity>& community() const { return m_state.community; }
    const std::shared_ptr<QCMConnector>& pushController() const { return m_state.pushController; }
    const std::shared_ptr<CVKakaoAdapter>& kakaoAdapter() const { return m_state.kakaoAdapter; }
    const std::shared_ptr<CorvaneLog>& corvaneLog() const { return m_state.corvaneLog; }
    const std::shared_ptr<CVChannelAvailableAPI>& channelAvailableAPI() const { return m_state.channelAvailableAPI; }
    const Text& cryptoKey() const { return m_state.cryptoKey; }
    const Text& cryptoInitVector() const { return m_state.cryptoInitVector; }
    const Text& deviceToken() const { return m_state.deviceToken; }
    void setDeviceToken(const Text& token) { m_state.deviceToken = token; }
    const Json::Value& launchOptions() const { return m_state.launchOptions; }
    void setLaunchOptions(const Json::Value& options) { m_state.launchOptions = options; }
    // Seconds since 1970 of the last sign-in; absent while signed out.
    const std::optional<double>& loginDate() const { return m_state.loginDate; }
    void setLoginDate(const std::optional<double>& date) { m_state.loginDate = date; }
    const Text& userKey() const { return m_state.userKey; }
    void setUserKey(const Text& key) { m_state.userKey = key; }
    const std::string& facebookId() const { return m_state.facebookId; }
    void setFacebookId(const std::string& id) { m_state.facebookId = id; }
    bool isFirstLaunching() const { return m_state.isFirstLaunching; }

  private:
    CVManager();

    void ResetSession();
    void StorePushToken(const Text& pushRegistrationId);
    void OnCommonCs(const std::string& configurationName, bool success, const Json::Value& list, Completion completion);
    ResultPtr CreateModules();
    void OnSecurity(const ResultPtr& security, const Completion& completion);
    void SendFirstRegistration();
    void RenewSession(double elapsed, const Completion& completion);
    void ClickedButtonAtIndex(port::ui::AlertView& alert, int buttonIndex) override;

    port::ApplicationDelegate* m_delegate = nullptr;
    std::shared_ptr<CVAppDelegate> m_cvAppDelegate;
    CVSessionState m_state;
    std::unique_ptr<CVSessionSignIn> m_signIn;
    std::unique_ptr<CVSessionAccount> m_account;
    std::unique_ptr<CVSessionTokens> m_tokens;
    std::unique_ptr<CVSessionPush> m_push;
    std::unique_ptr<CVSessionGameLog> m_gameLog;
    std::unique_ptr<CVSessionKakao> m_kakao;
    std::unique_ptr<CVSessionUserConversions> m_conversions;
    std::unique_ptr<CVSessionUsers> m_users;
    std::unique_ptr<CVSessionMessages> m_messages;
    std::unique_ptr<CVSessionBuddies> m_buddies;
    std::unique_ptr<CVSessionViews> m_views;
    std::unique_ptr<CVSessionImages> m_images;
};
