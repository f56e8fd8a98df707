#pragma once
// The platform half of the Kakao bridge: it holds the application's Kakao credentials,
// keeps the session tokens in "Access.dat" and "Token.dat" (packed, 0600) of the caches
// folder's "Kakao" folder between runs, mirrors them in the user defaults "accessToken"
// and "refreshToken", and makes every call to the Kakao client. Every outcome is delivered
// through VtKakao::SystemCallback on the main thread, on a later main-loop turn than the
// call (between frames). Tokens are never logged.

#include <cstddef>
#include <optional>
#include <string>

class VtKakaoFriend;
class VtKakaoFriendInfo;
class VtKakaoMessage;
class VtKakaoUserInfo;
struct VtKakaoPostStoryMessage;
namespace Json {
class Value;
}
namespace port {
struct KakaoError;
struct KakaoLinkMessage;
} // namespace port

class VtKakaoIOS {
  public:
    static constexpr const char* kFolderName = "Kakao";
    static constexpr const char* kAccessFile = "Access.dat";
    static constexpr const char* kRefreshFile = "Token.dat";
    // The token texts while no file supplied one.
    static constexpr const char* kNoAccessToken = "accessToken";
    static constexpr const char* kNoRefreshToken = "refreshToken";

    // Loads the tokens from their files.
    VtKakaoIOS();
    ~VtKakaoIOS();
    VtKakaoIOS(const VtKakaoIOS&) = delete;
    VtKakaoIOS& operator=(const VtKakaoIOS&) = delete;

    // Copies the texts (null keeps "") and builds the redirect address "kakao<id>://exec".
    void AppInformation_SetWithClientID_SecretID(const char* clientId, const char* secretId);
    const char* AppInformation_ClientID_Get() const { return m_clientId.c_str(); }
    const char* AppInformation_SecretID_Get() const { return m_secretId.c_str(); }
    const char* RedirectURL_Get() const { return m_redirectUrl.c_str(); }
    // Opens the package's session from the credentials and tokens and watches its
    // authentication changes.
    void Initialize();
    // The same; a launch address ("launchURL") is handed to the new session.
    void InitializeWithLaunchOptions(const Json::Value& launchOptions);

    bool Account_IsValid() const;
    // Main thread. Event 0 at once when the session is authenticated and both token files
    // exist; else the registration runs again (event 0 or 1).
    void Account_LogIn();
    // Event 2 or 3.
    void Account_LogIn_AsGuest();
    // Event 4 or 5; 6 or 7. Success clears the token files.
    void Account_LogOut();
    void Account_Unregister();
    // Fills the record (owned from here) and hands it over with event 8; event 9 otherwise.
    void Account_GetUserInfo(VtKakaoUserInfo* userInfo);
    // Fills the lists (owned from here) and hands them over with event 10; event 11 otherwise.
    void Friend_GetInfo(VtKakaoFriend* friends);
    // The session's previous guest user, null when none.
    const char* Account_OldGuestID();
    // Deletes the token files and clears the session's registration.
    void Account_ClearToken();
    bool HandleOpenUrl(const char* url);
    // Null when there is none.
    const char* AccessToken_Get() const { return m_accessToken ? m_accessToken->c_str() : nullptr; }
    const char* RefreshToken_Get() const { return m_refreshToken ? m_refreshToken->c_str() : nullptr; }

    // The sends own the message and delete it. Event 12 or 13; the message history learns
    // the outcome.
    void Message_Send(VtKakaoMessage* message);
    void Message_SendInviteMessage_TemplateID_ConnectMessage(VtKakaoMessage* message, const char* templateId,
                                                             const char* connectMessage);
    void Message_SendLinkMessage_TemplateID_ConnectMessage_ImageBuffer_LengthOfImageBuffer(VtKakaoMessage* message,
                                                                                           const char* templateId,
                                                                                           const char* connectMessage,
                                                                                           const void* imageBuffer,
                                                                                           size_t lengthOfImageBuffer);
    // The story view with the record's image file and text (event 17 or 18); a missing
    // image file is logged and delivers nothing.
    void PostStory(const VtKakaoPostStoryMessage& story);
    // The event with a VtKakaoError (flag 1) when the error has a description, else with
    // no data (flag 0).
    static void Error_CallbackAsUTF8_As(const std::optional<port::KakaoError>& error, int event);
    static void UserInfo_Set_WithKALocalUser(VtKakaoUserInfo* userInfo, const Json::Value& user);
    static void FriendInfo_Set_KakaoFriendType_WithKALocalUser(VtKakaoFriendInfo* friendInfo, int friendType,
                                                               const Json::Value& user);
    // Takes the session's tokens and rewrites both files (deletes them without an access
    // token).
    void kakaoAuthenticationDidChangeWithNotification();

    // "key+value" pairs joined with "&"; none without parameters.
    static std::optional<std::string> ExecuteUrl_Get(const VtKakaoMessage& message);

  private:
    void LoadTokens();
    void StartRegistration();
    void SendLinkMessage(VtKakaoMessage* message, const port::KakaoLinkMessage& request);
    static void OnMessageSent(bool success, const std::optional<port::KakaoError>& error);

    std::string m_clientId;
    std::string m_secretId;
    std::string m_redirectUrl;
    std::optional<std::string> m_accessToken;
    std::optional<std::string> m_refreshToken;
    std::string m_oldGuestId;
    int m_observer = 0;
};
