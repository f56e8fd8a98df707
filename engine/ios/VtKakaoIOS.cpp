/*
 * Connects VtKakao to the Kakao client: calls go out to the client, and their completions are
 * posted to the main thread, where they end as events sent through Deliver. Tokens run in a
 * circle: the constructor reads them from files, InitializeWithLaunchOptions gives them to the
 * session, and the session's authentication observer writes changed ones back. The application
 * credentials must be set before initialization, which copies them into the session setup. Records
 * passed in by pointer are owned from the call on, and are either deleted or handed over with an
 * event.
 */
#include "engine/ios/VtKakaoIOS.h"

#include "engine/platform/files/VtDataPacker.h"
#include "engine/platform/files/VtDirectoryManager.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtFileManager.h"
#include "engine/platform/system/VtDebug.h"
#include "game/social/bridges/VtKakao.h"
#include "game/social/bridges/VtKakaoError.h"
#include "game/social/bridges/VtKakaoFriend.h"
#include "game/social/bridges/VtKakaoMessage.h"
#include "game/social/bridges/VtKakaoMessageHistory.h"
#include "game/social/bridges/VtKakaoPostStoryMessage.h"
#include "port/app/Application.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/KakaoClient.h"
#include "port/core/JsonNumber.h"
#include "port/fs/AtomicFile.h"
#include "port/graphics/PngReader.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVJson.h"

#include <json/value.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using port::KakaoClient;

constexpr unsigned kCachesFolder = 5;
// Keys in the user defaults. The placeholders kNoAccessToken and kNoRefreshToken have the same
// texts but stand in for token values, so the two pairs are not interchangeable.
constexpr const char* kAccessKey = "accessToken";
constexpr const char* kRefreshKey = "refreshToken";

// In this code the flag is 1 exactly when data points to a record, and 0 when there is none.
void Deliver(int event, int flag = 0, void* data = nullptr)
{
    VtKakao::GetInstance()->SystemCallback(event, flag, data);
}

VtKakaoMessageHistory* History()
{
    return VtKakao::GetInstance()->MessageHistory_Get();
}

std::string TokenFolder()
{
    return std::string(VtFile::GetInstance()->GetPath(kCachesFolder)) + "/" + VtKakaoIOS::kFolderName;
}

bool TokenFileExists(const char* name)
{
    const std::string folder = TokenFolder();
    return VtDirectoryManager::Exist(folder.c_str()) && VtFileManager::Exist(folder.c_str(), name);
}

void DeleteTokenFile(const char* name)
{
    if (TokenFileExists(name))
        VtFileManager::Delete(TokenFolder().c_str(), name);
}

// The text a token file holds; none when it is missing or cannot be unpacked.
std::optional<std::string> ReadTokenFile(const char* name)
{
    if (!TokenFileExists(name))
        return std::nullopt;
    void* image = nullptr;
    unsigned long size = 0;
    VtFileManager::Load(TokenFolder().c_str(), name, image, size);
    VtDataPacker packer;
    packer.Unpack(image, size);
    // The file image is no longer needed after unpacking; what follows reads the packer's own
    // result.
    std::free(image);
    if (packer.GetResult() != 0)
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(packer.GetUnpackedData());
    // The length is bounded by the unpacked size in case the terminating zero is missing: the four
    // bytes of "abc" and its zero give "abc". An unpacked result without data counts as an empty
    // token, not as a missing one.
    return text ? std::string(text, strnlen(text, packer.GetUnpackedSize())) : std::string();
}

// Packs the text with its terminating zero and writes it atomically.
void WriteTokenFile(const char* name, const std::string& token)
{
    VtDataPacker packer;
    packer.Pack(token.c_str(), token.size() + 1);
    // Leaving here keeps whatever file was there before.
    if (packer.GetResult() != 0)
        return;
    if (!port::AtomicFile::WriteWhole(TokenFolder() + "/" + name, packer.GetPackedData(), packer.GetPackedSize()))
        VtDebug_Log("VtKakaoIOS : %s was not written", name);
}

// An absent token is passed on as a JSON null, not as an empty text.
void MirrorToken(const char* key, const std::optional<std::string>& token)
{
    port::UserDefaults::Set(key, token ? Json::Value(*token) : Json::Value());
}

// The token a file holds, mirrored in the user defaults; the placeholder without one.
std::string LoadToken(const char* name, const char* key, const char* placeholder)
{
    const std::optional<std::string> token = ReadTokenFile(name);
    // Without a readable file the user defaults are left as they are; the placeholder is not
    // mirrored.
    if (!token)
        return placeholder;
    MirrorToken(key, token);
    return *token;
}

// Runs the completion on the main thread, between frames.
void OnMainThread(std::function<void()> completion)
{
    port::MainThreadQueue::Post(std::move(completion));
}

std::string TextOrNumberOf(const Json::Value& value)
{
    return CVJson::TextOrWholeNumber(value).value_or(std::string());
}

// Accepts a boolean, a number or a text. The number 1, the text "true" and the text "1" are true;
// "0", "yes" and a missing field are false.
bool TruthOf(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool();
    if (const std::optional<double> number = port::JsonNumber::Real(value))
        return *number != 0.0;
    return value.isString() && (value.asString() == "true" || std::atoi(value.asString().c_str()) != 0);
}

// A user's text field, only when the text is not empty.
void SetWhenPresent(const Json::Value& user, const char* key, VtKakaoUserInfo* userInfo,
                    void (VtKakaoUserInfo::*setter)(const char*))
{
    const std::string text = TextOrNumberOf(user[key]);
    // Skipping an empty text keeps the value the record already holds.
    if (!text.empty())
        (userInfo->*setter)(text.c_str());
}

// The image the bytes decode to, as the client takes it; null when they do not decode.
Json::Value ImageOf(const void* bytes, size_t length)
{
    port::DecodedImage decoded;
    if (!bytes || !port::PngReader::Decode(bytes, length, &decoded))
        return Json::Value();
    // Just the size goes into the object; the decoded pixels are dropped on return.
    Json::Value image(Json::objectValue);
    image["width"] = decoded.width;
    image["height"] = decoded.height;
    return image;
}

Json::Value StoryMetaInfo()
{
    Json::Value metaInfo(Json::arrayValue);
    Json::Value android(Json::objectValue);
    android["os"] = "android";
    android["executeurl"] = "custum_var=1";
    Json::Value ios(Json::objectValue);
    ios["os"] = "ios";
    ios["executeurl"] = "custum_var=2";
    metaInfo.append(android);
    metaInfo.append(ios);
    return metaInfo;
}

// Returns a copy, so the id outlives the message, which SendLinkMessage deletes. A message without
// a receiver gives an empty id.
std::string ReceiverId(const VtKakaoMessage& message)
{
    return message.Receiver_Get() ? message.Receiver_Get()->UserID_Get() : "";
}

Json::Value TemplateMetaInfo(const VtKakaoMessage& message, const char* connectMessage)
{
    Json::Value metaInfo(Json::objectValue);
    metaInfo["message"] = message.Text_Get();
    metaInfo["connect"] = connectMessage ? connectMessage : "";
    return metaInfo;
}

port::KakaoLinkMessage TemplateRequest(const VtKakaoMessage& message, const char* templateId,
                                       const Json::Value& metaInfo)
{
    // Without parameters the shorter overload is called, so no execute address is passed at all. A
    // null template id becomes an empty optional, because a std::string must not be built from
    // null.
    const std::optional<std::string> executeUrl = VtKakaoIOS::ExecuteUrl_Get(message);
    const std::optional<std::string> id = templateId ? std::optional<std::string>(templateId) : std::nullopt;
    return executeUrl ? KakaoClient::TemplateMessage(ReceiverId(message), id, metaInfo, executeUrl)
                      : KakaoClient::TemplateMessage(ReceiverId(message), id, metaInfo);
}

// A log-out or unregistration outcome: the token files go on success.
KakaoClient::SuccessHandler AccountEnding(int doneEvent, int failEvent)
{
    // The handler captures the two event numbers and no object, so it does not depend on the
    // VtKakaoIOS that started the call; that is why the clearing below goes through the VtKakao
    // instance.
    return [doneEvent, failEvent](bool success, const KakaoClient::Error& error) {
        OnMainThread([doneEvent, failEvent, success, error] {
            if (!success) {
                VtKakaoIOS::Error_CallbackAsUTF8_As(error, failEvent);
                return;
            }
            // Clearing comes before the event, so a receiver that logs in again at once does not
            // have its new state cleared afterwards.
            VtKakao::GetInstance()->Account_ClearToken();
            Deliver(doneEvent);
        });
    };
}

} // namespace

VtKakaoIOS::VtKakaoIOS()
{
    LoadTokens();
}

VtKakaoIOS::~VtKakaoIOS()
{
    // The observer captures this object, so it must not outlive it. Zero means none was added.
    if (m_observer != 0)
        KakaoClient::RemoveAuthenticationObserver(m_observer);
}

void VtKakaoIOS::LoadTokens()
{
    // After this both members hold a text: a token or its placeholder. Initialization passes
    // either one to the session, and the getters return null only after an authentication change
    // that left no token.
    m_accessToken = LoadToken(kAccessFile, kAccessKey, kNoAccessToken);
    m_refreshToken = LoadToken(kRefreshFile, kRefreshKey, kNoRefreshToken);
}

void VtKakaoIOS::AppInformation_SetWithClientID_SecretID(const char* clientId, const char* secretId)
{
    m_clientId = clientId ? clientId : "";
    m_secretId = secretId ? secretId : "";
    m_redirectUrl = "kakao" + m_clientId + "://exec";
}

void VtKakaoIOS::Initialize()
{
    InitializeWithLaunchOptions(Json::Value());
}

void VtKakaoIOS::InitializeWithLaunchOptions(const Json::Value& launchOptions)
{
    // The setup takes the values as they are now, so credentials set later need another
    // initialization to reach the session.
    port::KakaoSessionSetup setup;
    setup.clientId = m_clientId;
    setup.clientSecret = m_secretId;
    setup.redirectUrl = m_redirectUrl;
    setup.accessToken = m_accessToken;
    setup.refreshToken = m_refreshToken;
    // Initializing again replaces the observer, so a change is not handled twice.
    if (m_observer != 0)
        KakaoClient::RemoveAuthenticationObserver(m_observer);
    // Added before the session opens, so that changes made while opening are noticed too.
    m_observer = KakaoClient::AddAuthenticationObserver([this] { kakaoAuthenticationDidChangeWithNotification(); });
    KakaoClient::OpenSession(setup);
    // Initialize passes a null value, which has no members to look up. The shared null lasts for
    // the whole program, so the reference stays valid.
    const Json::Value& url = launchOptions.isObject() ? launchOptions[port::Application::kLaunchOptionsURLKey]
                                                      : Json::Value::nullSingleton();
    // Follows OpenSession because the address is meant for the session just opened.
    if (url.isString())
        KakaoClient::HandleOpenUrl(url.asString());
}

bool VtKakaoIOS::Account_IsValid() const
{
    return KakaoClient::IsAuthenticated();
}

void VtKakaoIOS::Account_LogIn()
{
    if (KakaoClient::IsAuthenticated() && TokenFileExists(kRefreshFile) && TokenFileExists(kAccessFile)) {
        // This event is delivered before the method returns, so the caller must be ready for it
        // during the call.
        Deliver(VtKakao_Event_LogIn);
        return;
    }
    // An authenticated session that lacks a token file is cleared, and otherwise a login still
    // under way is cancelled; either way the registration below starts afresh.
    if (KakaoClient::IsAuthenticated())
        Account_ClearToken();
    else
        KakaoClient::CancelLogin();
    StartRegistration();
}

void VtKakaoIOS::StartRegistration()
{
    KakaoClient::Login([](const KakaoClient::Error& error) {
        OnMainThread([error] {
            // The session's state on the main thread decides the outcome, not the error: an error
            // with an authenticated session still counts as a login.
            if (!KakaoClient::IsAuthenticated()) {
                Error_CallbackAsUTF8_As(error, VtKakao_Event_LogIn_Fail);
                return;
            }
            if (const std::optional<std::string> clientId = KakaoClient::ClientId())
                VtDebug_Log("login ID : %s", clientId->c_str());
            Deliver(VtKakao_Event_LogIn);
        });
    });
}

void VtKakaoIOS::Account_LogIn_AsGuest()
{
    KakaoClient::GuestLogin([](const KakaoClient::Error& error) {
        OnMainThread([error] {
            // As with the normal login, the session's state decides and the error merely describes
            // a failure.
            if (KakaoClient::IsGuestLoggedOn())
                Deliver(VtKakao_Event_LogIn_AsGuest);
            else
                Error_CallbackAsUTF8_As(error, VtKakao_Event_LogIn_AsGuest_Fail);
        });
    });
}

void VtKakaoIOS::Account_LogOut()
{
    KakaoClient::Logout(AccountEnding(VtKakao_Event_LogOut, VtKakao_Event_LogOut_Fail));
}

void VtKakaoIOS::Account_Unregister()
{
    KakaoClient::Unregister(AccountEnding(VtKakao_Event_Unregister, VtKakao_Event_Unregister_Fail));
}

void VtKakaoIOS::Account_GetUserInfo(VtKakaoUserInfo* userInfo)
{
    // The record travels as a raw pointer because std::function needs copyable captures. Each path
    // of the completion must therefore either delete it or hand it over, exactly once.
    KakaoClient::LoadUser([userInfo](const Json::Value& user, const KakaoClient::Error& error) {
        OnMainThread([userInfo, user, error] {
            // Success is judged by the user object alone; the error is used when there is none.
            if (!user.isObject()) {
                delete userInfo;
                Error_CallbackAsUTF8_As(error, VtKakao_Event_UserInfo_Fail);
                return;
            }
            UserInfo_Set_WithKALocalUser(userInfo, user);
            Deliver(VtKakao_Event_UserInfo, 1, userInfo);
        });
    });
}

void VtKakaoIOS::Friend_GetInfo(VtKakaoFriend* friends)
{
    KakaoClient::LoadFriends([friends](const Json::Value& result, const KakaoClient::Error& error) {
        OnMainThread([friends, result, error] {
            // Unlike the user query, an error fails this one even when a result came with it.
            if (error || !result.isObject()) {
                delete friends;
                Error_CallbackAsUTF8_As(error, VtKakao_Event_FriendInfo_Fail);
                return;
            }
            // Indexed by the friend list constants, so kAppFriends has to be 0 and kOtherFriends
            // 1, in the order of these names.
            const char* keys[] = {"app_friends_info", "friends_info"};
            for (int list = VtKakaoFriend::kAppFriends; list <= VtKakaoFriend::kOtherFriends; ++list) {
                const Json::Value& users = result[keys[list]];
                // A missing list is passed over, so the success event can bring empty lists.
                if (!users.isArray())
                    continue;
                for (const Json::Value& user : users) {
                    auto friendInfo = std::make_unique<VtKakaoFriendInfo>();
                    FriendInfo_Set_KakaoFriendType_WithKALocalUser(friendInfo.get(), list, user);
                    friends->Friend_Add(list, std::move(friendInfo));
                }
            }
            Deliver(VtKakao_Event_FriendInfo, 1, friends);
        });
    });
}

void VtKakaoIOS::UserInfo_Set_WithKALocalUser(VtKakaoUserInfo* userInfo, const Json::Value& user)
{
    if (!user.isObject())
        return;
    // The id and the blocked flag are overwritten even when their fields are missing, with "" and
    // false; the texts between them keep their old values then.
    userInfo->UserID_Set(TextOrNumberOf(user["user_id"]).c_str());
    SetWhenPresent(user, "nickname", userInfo, &VtKakaoUserInfo::Nickname_Set);
    SetWhenPresent(user, "profile_image_url", userInfo, &VtKakaoUserInfo::ProfileImageURL_Set);
    SetWhenPresent(user, "hashed_talk_user_id", userInfo, &VtKakaoUserInfo::HashedTalkUserID_Set);
    userInfo->MessageBlocked_Set(TruthOf(user["message_blocked"]));
}

void VtKakaoIOS::FriendInfo_Set_KakaoFriendType_WithKALocalUser(VtKakaoFriendInfo* friendInfo, int friendType,
                                                                const Json::Value& user)
{
    if (!user.isObject())
        return;
    UserInfo_Set_WithKALocalUser(friendInfo, user);
    const std::string friendNickname = TextOrNumberOf(user["friend_nickname"]);
    if (!friendNickname.empty())
        friendInfo->FriendNickname_Set(friendNickname.c_str());
    friendInfo->MessageBlocked_Set(TruthOf(user["message_blocked"]));
    // A friend from the application's own list counts as having a supported device whatever the
    // field says; for the other list the field decides.
    friendInfo->SupportedDevice_Set(friendType == VtKakaoFriend::kAppFriends || TruthOf(user["supported_device"]));
}

const char* VtKakaoIOS::Account_OldGuestID()
{
    const std::optional<std::string> previous = KakaoClient::PreviousGuestUser();
    if (!previous)
        return nullptr;
    // Kept in a member so that the returned pointer stays valid after the call, until a later call
    // replaces the text.
    m_oldGuestId = *previous;
    return m_oldGuestId.c_str();
}

// The token members are not touched here; they change in
// kakaoAuthenticationDidChangeWithNotification.
void VtKakaoIOS::Account_ClearToken()
{
    DeleteTokenFile(kAccessFile);
    DeleteTokenFile(kRefreshFile);
    KakaoClient::ClearRegistration();
}

bool VtKakaoIOS::HandleOpenUrl(const char* url)
{
    return url && KakaoClient::HandleOpenUrl(url);
}

std::optional<std::string> VtKakaoIOS::ExecuteUrl_Get(const VtKakaoMessage& message)
{
    // Returning none, not an empty text, lets TemplateRequest leave the address out.
    if (message.ParameterCount_Get() == 0)
        return std::nullopt;
    std::string executeUrl;
    for (int i = 0; i < message.ParameterCount_Get(); ++i) {
        const VtKakaoMessageParameter* parameter = message.Parameter_Get(i);
        if (i > 0)
            executeUrl += "&";
        // The parameters a=1 and b=2 give "a+1&b+2".
        executeUrl += parameter->key + "+" + parameter->value;
    }
    return executeUrl;
}

void VtKakaoIOS::Message_Send(VtKakaoMessage* message)
{
    // The request is built from the message before SendLinkMessage runs and deletes it.
    SendLinkMessage(message, KakaoClient::TextMessage(ReceiverId(*message), std::string(message->Text_Get()),
                                                      ExecuteUrl_Get(*message)));
}

void VtKakaoIOS::Message_SendInviteMessage_TemplateID_ConnectMessage(VtKakaoMessage* message, const char* templateId,
                                                                     const char* connectMessage)
{
    SendLinkMessage(message, TemplateRequest(*message, templateId, TemplateMetaInfo(*message, connectMessage)));
}

void VtKakaoIOS::Message_SendLinkMessage_TemplateID_ConnectMessage_ImageBuffer_LengthOfImageBuffer(
    VtKakaoMessage* message, const char* templateId, const char* connectMessage, const void* imageBuffer,
    size_t lengthOfImageBuffer)
{
    Json::Value metaInfo = TemplateMetaInfo(*message, connectMessage);
    // A null buffer or one that does not decode as PNG puts a null here, and the message is sent
    // all the same.
    metaInfo["image"] = ImageOf(imageBuffer, lengthOfImageBuffer);
    SendLinkMessage(message, TemplateRequest(*message, templateId, metaInfo));
}

void VtKakaoIOS::SendLinkMessage(VtKakaoMessage* message, const port::KakaoLinkMessage& request)
{
    KakaoClient::SendLinkMessage(request, [](bool success, const KakaoClient::Error& error) {
        OnMainThread([success, error] { OnMessageSent(success, error); });
    });
    // The completion captures nothing but the outcome, so the message can go before the answer
    // arrives. Callers must not use it after a send.
    delete message;
}

void VtKakaoIOS::OnMessageSent(bool success, const std::optional<port::KakaoError>& error)
{
    if (success) {
        History()->Pending_Set(nullptr);
        Deliver(VtKakao_Event_Message);
        return;
    }
    // Removal comes first, while the pending entry is still set. The history is settled before the
    // event, so its receiver sees the result.
    History()->Pending_Remove();
    History()->Pending_Set(nullptr);
    Error_CallbackAsUTF8_As(error, VtKakao_Event_Message_Fail);
}

void VtKakaoIOS::PostStory(const VtKakaoPostStoryMessage& story)
{
    const char* folder = story.imageFolder.c_str();
    const char* name = story.imageFileName.c_str();
    if (!VtFileManager::Exist(folder, name)) {
        VtDebug_Log("VtKakaoIOS::PostStory() Error! ImageFile is not Exist.");
        return;
    }
    void* bytes = nullptr;
    unsigned long size = 0;
    VtFileManager::Load(folder, name, bytes, size);
    // Reads the size out of the bytes, which can then be freed. An image that does not decode
    // becomes null, and the story is still shown.
    const Json::Value image = ImageOf(bytes, size);
    std::free(bytes);
    KakaoClient::ShowStory(image, story.text, StoryMetaInfo(), [](bool success, const KakaoClient::Error& error) {
        OnMainThread([success, error] {
            if (success)
                Deliver(VtKakao_Event_PostStory);
            else
                Error_CallbackAsUTF8_As(error, VtKakao_Event_PostStory_Fail);
            // Runs after the event and for both outcomes, so a failed post closes the story too.
            KakaoClient::CloseStory();
        });
    });
}

void VtKakaoIOS::Error_CallbackAsUTF8_As(const std::optional<port::KakaoError>& error, int event)
{
    // An error with a code but no description is delivered like no error at all, and its code is
    // lost. The record created below is not deleted here; it goes to the receiver with the event.
    if (error && !error->description.empty()) {
        Deliver(event, 1, new VtKakaoError{error->code, error->description});
        return;
    }
    Deliver(event);
}

void VtKakaoIOS::kakaoAuthenticationDidChangeWithNotification()
{
    // Replaces the loaded tokens or placeholders with what the session holds now.
    m_accessToken = KakaoClient::AccessToken();
    m_refreshToken = KakaoClient::RefreshToken();
    MirrorToken(kAccessKey, m_accessToken);
    MirrorToken(kRefreshKey, m_refreshToken);
    const std::string folder = TokenFolder();
    // The folder has to exist before the token files are written into it.
    if (!VtDirectoryManager::Exist(folder.c_str()))
        VtDirectoryManager::Create(folder.c_str());
    // Without an access token the refresh file goes as well, even if the session still reports a
    // refresh token.
    if (!m_accessToken) {
        DeleteTokenFile(kAccessFile);
        DeleteTokenFile(kRefreshFile);
        return;
    }
    WriteTokenFile(kAccessFile, *m_accessToken);
    // A missing refresh token is written as an empty text, so that both files exist, as the
    // shortcut in Account_LogIn requires. The next start then reads "" and not the placeholder.
    WriteTokenFile(kRefreshFile, m_refreshToken.value_or(""));
}
