// The title's account forms, their game-socket requests and the account replies.
#include "engine/platform/net/VtSocketClient.h"
#include "engine/platform/net/VtSocketPacket.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupHandles.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/account/PopupAccount.h"
#include "game/popups/account/PopupSignup.h"
#include "game/startup/SceneTitle.h"
#include "game/startup/SceneUpdate.h"

#include <algorithm>

#include <cstring>
#include <vector>

namespace {

constexpr int kOkButton = 11;
constexpr int kCloseButton = 104;
// Message modes: OK on a box of mode 1 also changes the scene, and a mode other than -1 adds a
// close button beside OK.
constexpr int kPlainMessage = -1;
constexpr int kReturnToStartup = 1;
constexpr int kStartupScene = 1;
// Login types as the user data stores them. Type 1 turns a sign-up into the guest request; 0 and 2
// are stored after an e-mail and a Facebook reply.
constexpr int kGuestLogin = 1;
constexpr int kEmailAccount = 0;
constexpr int kFacebookAccount = 2;
// Field widths of the account packets.
constexpr int kEmailWidth = 64;
constexpr int kPasswordWidth = 16;
constexpr int kUidWidth = 64;
constexpr int kNicknameWidth = 42;
constexpr int kVersionWidth = 16;
constexpr int kSpareWidth = 32;
constexpr int kPushTokenWidth = 500;
// How much of a received text the account block keeps.
constexpr size_t kStoredEmail = 62;
// These limits count bytes, not characters: 62 of the 64 received bytes are kept here, and 40 of
// 42 for the nickname below.
constexpr size_t kStoredUid = 62;
constexpr size_t kStoredNickname = 40;
constexpr size_t kStoredFacebookNickname = 62;
constexpr size_t kLongestSignupMessage = 510;

bool IsMissing(const char* text)
{
    return !text || text[0] == '\0';
}

std::string Cut(const std::string& text, size_t length)
{
    return text.substr(0, length);
}

// The form of an open popup; null while none is open, and when its close button was
// clicked, which closes it.
template <class Form> Form* FormToPoll(int* handle, PopupType type)
{
    if (*handle == -1)
        return nullptr;
    PopupManager* popups = PopupManager::GetInstance();
    // The close button is tested before the form is handed out, so a form that was both closed and
    // submitted in one frame counts as closed.
    if (popups->IsButtonClicked(*handle, kCloseButton)) {
        PopupHandles::CloseAndForget(handle);
        return nullptr;
    }
    return popups->FindPopupAs<Form>(*handle, type);
}

} // namespace

// ---- Popups -----------------------------------------------------------------------------

void SceneTitle::PollPopups()
{
    // The message is polled first, so one that a form raises further down gets its first poll in
    // the next call.
    PollMessage();
    PollSignup();
    PollAccount();
}

void SceneTitle::PollMessage()
{
    if (m_message == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    if (popups->IsButtonClicked(m_message, kOkButton)) {
        if (m_messageMode == kReturnToStartup)
            ChangeScene(kStartupScene);
        CloseMessage();
    } else if (popups->IsButtonClicked(m_message, kCloseButton)) {
        CloseMessage();
    }
}

void SceneTitle::PollSignup()
{
    PopupSignup* form = FormToPoll<PopupSignup>(&m_signupPopup, kPopupSignup);
    if (!form || form->GetSelection() != PopupSignup::kSubmitted)
        return;
    // Copies: the field texts live only until the next read of the same field.
    const std::string email = form->GetFieldText(0) ? form->GetFieldText(0) : "";
    // Each field is tested for null because building a std::string from a null pointer is
    // undefined. Null becomes an empty text, which SubmitSignup then reports as missing.
    const std::string password = form->GetFieldText(1) ? form->GetFieldText(1) : "";
    const std::string confirmation = form->GetFieldText(2) ? form->GetFieldText(2) : "";
    const std::string nickname = form->GetFieldText(3) ? form->GetFieldText(3) : "";
    SubmitSignup(email.c_str(), password.c_str(), confirmation.c_str(), nickname.c_str());
}

// First failing check wins; an empty text counts as missing.
void SceneTitle::SubmitSignup(const char* email, const char* password, const char* confirmation, const char* nickname)
{
    // Kept before the checks, whatever their outcome: the form is closed below even on an error,
    // and OpenSignupPopup fills the next one from these two. The passwords are not kept, so they
    // have to be typed again.
    m_signupEmail = email;
    m_signupNickname = nickname;
    const char* error = nullptr;
    // This test has to come first because it also catches null, which strcmp must not be given.
    // With passwords "abc" and "abd" and a malformed e-mail, the player sees login_error_4, not
    // login_error_3.
    if (IsMissing(email) || IsMissing(password) || IsMissing(confirmation) || IsMissing(nickname))
        error = "login_error_5";
    else if (std::strcmp(password, confirmation) != 0)
        error = "login_error_4";
    else if (!UserDataManager::IsValidEmail(email))
        error = "login_error_3";
    else if (!UserDataManager::IsValidPassword(password) || !UserDataManager::IsValidPassword(confirmation))
        error = "login_error_2";
    CloseSignupPopup();
    if (error) {
        ShowMessage(Text(error), kPlainMessage);
        return;
    }
    if (UserDataManager::GetInstance()->GetLoginType() == kGuestLogin)
        SendGuestSignup(email, password, nickname);
    else
        SendNewAccount(email, password, nickname);
    OpenIndicator();
}

void SceneTitle::PollAccount()
{
    PopupAccount* form = FormToPoll<PopupAccount>(&m_accountPopup, kPopupAccount);
    if (!form)
        return;
    const int result = form->GetResult();
    if (result == PopupAccount::kNoResult)
        return;
    // The texts are copied out before CloseAccountPopup, since the form pointer must not be used
    // once its popup is closed.
    const std::string email = form->GetFirstFieldText();
    const std::string password = form->GetSecondFieldText();
    if (result == PopupAccount::kSignUp)
        OpenSignupPopup();
    CloseAccountPopup();
    if (result == PopupAccount::kLogIn)
        SubmitLogin(email, password);
}

// The password is checked before the e-mail.
void SceneTitle::SubmitLogin(const std::string& email, const std::string& password)
{
    if (email.empty() || password.empty()) {
        ShowMessage(Text("login_error_1"), kPlainMessage);
        return;
    }
    // Stored once both are filled in but before the format checks, so OpenAccountPopup offers a
    // rejected entry again, while an empty submission leaves the earlier texts in place.
    m_loginEmail = email;
    m_loginPassword = password;
    if (!UserDataManager::IsValidPassword(password.c_str())) {
        ShowMessage(Text("login_error_2"), kPlainMessage);
        return;
    }
    if (!UserDataManager::IsValidEmail(email.c_str())) {
        ShowMessage(Text("login_error_3"), kPlainMessage);
        return;
    }
    OpenIndicator();
    SendLogin(email, password);
}

void SceneTitle::ShowMessage(const char* text, int mode)
{
    CloseMessage();
    m_messageMode = mode;
    PopupManager* popups = PopupManager::GetInstance();
    m_message = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text);
    popups->AddButton(m_message, kOkButton);
    if (mode != kPlainMessage)
        popups->AddButton(m_message, kCloseButton);
}

void SceneTitle::CloseMessage()
{
    PopupHandles::CloseAndForget(&m_message);
}

// The indicator waits for a reply; a socket that never answers ends the wait.
void SceneTitle::OpenIndicator()
{
    CloseIndicator();
    m_indicator = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, "");
    m_awaitingReply = true;
    m_replyDeadline = TimeManager::GetInstance()->GetTotalTime() + kReplySeconds;
}

void SceneTitle::CloseIndicator()
{
    PopupHandles::CloseAndForget(&m_indicator);
    // Clearing the flag also stops the timeout, so a handler that closes the indicator needs no
    // further step, and CheckReplyTime reports an unanswered request just once.
    m_awaitingReply = false;
}

void SceneTitle::CheckReplyTime()
{
    // Reaching the deadline exactly counts as too late. Giving up only ends the wait: HandleReply
    // does not look at m_awaitingReply, so a reply that arrives later is still handled.
    if (!m_awaitingReply || TimeManager::GetInstance()->GetTotalTime() < m_replyDeadline)
        return;
    CloseIndicator();
    ShowMessage(Text("server_conn_err_sceneresult"), kPlainMessage);
}

void SceneTitle::OpenAccountPopup()
{
    CloseAccountPopup();
    PopupManager* popups = PopupManager::GetInstance();
    m_accountPopup = popups->OpenPopup(kPopupAccount, PopupManager::kTextSize, "");
    if (PopupAccount* form = popups->FindPopupAs<PopupAccount>(m_accountPopup, kPopupAccount))
        form->SetFieldTexts(m_loginEmail.c_str(), m_loginPassword.c_str());
    popups->AddButton(m_accountPopup, kCloseButton);
}

void SceneTitle::CloseAccountPopup()
{
    PopupHandles::CloseAndForget(&m_accountPopup);
}

void SceneTitle::OpenSignupPopup()
{
    CloseSignupPopup();
    PopupManager* popups = PopupManager::GetInstance();
    m_signupPopup = popups->OpenPopup(kPopupSignup, PopupManager::kTextSize, "");
    popups->AddButton(m_signupPopup, kCloseButton);
    if (PopupSignup* form = popups->FindPopupAs<PopupSignup>(m_signupPopup, kPopupSignup)) {
        form->SetFieldText(0, m_signupEmail.c_str());
        form->SetFieldText(3, m_signupNickname.c_str());
    }
}

void SceneTitle::CloseSignupPopup()
{
    PopupHandles::CloseAndForget(&m_signupPopup);
}

void SceneTitle::CloseOwnPopups()
{
    CloseIndicator();
    CloseMessage();
    CloseSignupPopup();
    CloseAccountPopup();
}

// ---- Requests ---------------------------------------------------------------------------

void SceneTitle::WriteText(const std::string& text, int width)
{
    // Puts the text into a field of exactly `width` bytes. The buffer starts as zeros, so a 5-byte
    // password in a 16-byte field is followed by 11 zeros, while a 20-byte one loses its last 4
    // bytes and has no zero at the end.
    std::vector<char> field(static_cast<size_t>(width), '\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), field.size()));
    ServerList::GetInstance()->WriteBytes(field.data(), width);
}

void SceneTitle::SendLogin(const std::string& email, const std::string& password)
{
    ServerList* server = ServerList::GetInstance();
    UserDataManager* user = UserDataManager::GetInstance();
    // The order of the writes is the packet's layout. The text fields take 64 + 16 + 64 + 16 + 16
    // + 32 + 500 = 708 bytes however short the texts are, so each field stays at a fixed position.
    server->BeginPacket(kLoginRequest);
    WriteText(email, kEmailWidth);
    WriteText(password, kPasswordWidth);
    WriteText(user->GetDeviceId(), kUidWidth);
    server->WriteByte(SceneUpdate::kCarrierId);
    server->WriteByte(SceneUpdate::kPlatformId);
    WriteText(SceneUpdate::kAppVersion, kVersionWidth);
    WriteText(SceneUpdate::kNetVersion, kVersionWidth);
    WriteText("", kSpareWidth);
    WriteText(user->GetPushDeviceToken(), kPushTokenWidth);
    SendBuiltPacket();
}

void SceneTitle::SendNewAccount(const std::string& email, const std::string& password, const std::string& nickname)
{
    ServerList* server = ServerList::GetInstance();
    UserDataManager* user = UserDataManager::GetInstance();
    // Same layout as the log-in request up to the device id. The nickname then comes before the
    // two id bytes, and an integer follows the push token.
    server->BeginPacket(kNewAccountRequest);
    WriteText(email, kEmailWidth);
    WriteText(password, kPasswordWidth);
    WriteText(user->GetDeviceId(), kUidWidth);
    WriteText(nickname, kNicknameWidth);
    server->WriteByte(SceneUpdate::kCarrierId);
    server->WriteByte(SceneUpdate::kPlatformId);
    WriteText(SceneUpdate::kAppVersion, kVersionWidth);
    WriteText(SceneUpdate::kNetVersion, kVersionWidth);
    WriteText("", kSpareWidth);
    WriteText(user->GetPushDeviceToken(), kPushTokenWidth);
    server->WriteInt(user->GetUserSeq());
    SendBuiltPacket();
}

// The stored password field is never filled on this device, so it goes out empty.
void SceneTitle::SendGuestSignup(const std::string& email, const std::string& password, const std::string& nickname)
{
    UserDataManager* user = UserDataManager::GetInstance();
    // The stored e-mail goes before the new one. Both fields are 64 bytes wide, so swapping them
    // would leave the packet's size unchanged and not show up here.
    ServerList::GetInstance()->BeginPacket(kGuestSignupRequest);
    WriteText(user->GetDeviceId(), kUidWidth);
    WriteText(user->GetEmail(), kEmailWidth);
    WriteText("", kPasswordWidth);
    WriteText(email, kEmailWidth);
    WriteText(password, kPasswordWidth);
    WriteText(nickname, kNicknameWidth);
    SendBuiltPacket();
}

void SceneTitle::SendBuiltPacket()
{
    ServerList* server = ServerList::GetInstance();
    if (server->IsBusy())
        server->SendPacket();
    else
        server->IsReady();
}

// ---- Replies ----------------------------------------------------------------------------

bool SceneTitle::HandleReply(int number, const VtSocketPacket& packet)
{
    if (number < 0 || number >= kReplyCount || !m_replyHandlers[number]) {
        VtDebug_Log("SceneTitle : no handler for reply %d", number);
        return false;
    }
    // The packet is only borrowed for the handler's run. The read pointer is cleared afterwards so
    // that it does not outlive the caller's packet, which means a handler must read all it needs
    // before it returns.
    VtSocketClient::SetReadPacket(&packet);
    m_replySize = packet.data.size();
    m_replyRead = 0;
    (this->*m_replyHandlers[number])();
    VtSocketClient::SetReadPacket(nullptr);
    return true;
}

int SceneTitle::ReadReplyByte()
{
    m_replyRead += 1;
    return ServerList::GetInstance()->ReadByte();
}

int SceneTitle::ReadReplyShort()
{
    m_replyRead += 2;
    return ServerList::GetInstance()->ReadShort();
}

int SceneTitle::ReadReplyInt()
{
    m_replyRead += 4;
    return ServerList::GetInstance()->ReadInt();
}

// The text up to its first zero byte.
std::string SceneTitle::ReadReplyText(int width)
{
    // The width may be a length taken from the reply itself. Cast to size_t, a -1 would wrap the
    // counter round to one less than before, and IsReplyWhole would judge by a wrong sum.
    if (width < 0)
        width = 0;
    // Counts the whole field, not the part that is kept: a 5-letter nickname in a 42-byte field
    // still adds 42.
    m_replyRead += static_cast<size_t>(width);
    return ServerList::GetInstance()->ReadString(width).c_str();
}

bool SceneTitle::IsReplyWhole(const char* name) const
{
    // Compares the total asked for so far, so one call after several reads covers them all.
    // Handlers call it before they use the values: with 100 bytes received and 187 asked for, the
    // reply is refused.
    if (m_replyRead <= m_replySize)
        return true;
    VtDebug_Log("SceneTitle : %s reply cut short (%zu bytes, %zu needed)", name, m_replySize, m_replyRead);
    return false;
}

// The result byte and message every account reply starts with. False when the reply is cut short, or when it
// is a refusal (result 0), whose message is then shown.
bool SceneTitle::ReadAccountReplyHead(const char* name, int* result, std::string* message)
{
    *result = ReadReplyByte();
    *message = ReadReplyText(ReadReplyShort());
    if (!IsReplyWhole(name))
        return false;
    if (*result == 0) {
        ShowMessage(message->c_str(), kPlainMessage);
        return false;
    }
    return true;
}

// Nickname, device id and e-mail; the password field that follows is skipped.
SceneTitle::AccountFields SceneTitle::ReadAccountFields()
{
    AccountFields fields;
    fields.nickname = ReadReplyText(kNicknameWidth);
    fields.uid = ReadReplyText(kUidWidth);
    fields.email = ReadReplyText(kEmailWidth);
    // Read only to move on by 16 bytes. The log-in reply has its kind byte next, and without this
    // read that byte would be taken from the password field.
    ReadReplyText(kPasswordWidth);
    return fields;
}

// The account replaces whatever this device held before.
void SceneTitle::StoreAccount(const AccountFields& fields, int loginType)
{
    UserDataManager* user = UserDataManager::GetInstance();
    // The reset has to precede the setters, or it would act on the new account's values. Save
    // comes last so that it sees all of them.
    user->ResetLocalData();
    user->SetEmail(Cut(fields.email, kStoredEmail).c_str());
    user->SetNickname(Cut(fields.nickname, kStoredNickname).c_str());
    user->SetDeviceId(Cut(fields.uid, kStoredUid).c_str());
    user->SetLoginType(loginType);
    user->Save();
}

void SceneTitle::OnLoginReply()
{
    CloseIndicator();
    int result = 0;
    std::string message;
    if (!ReadAccountReplyHead("log-in", &result, &message))
        return;
    const AccountFields fields = ReadAccountFields();
    // Becomes the stored login type. With a 10-byte message the reply needs 1 + 2 + 10 bytes of
    // head, 186 of account fields and this one, 200 in all.
    const int kind = ReadReplyByte();
    if (!IsReplyWhole("log-in"))
        return;
    if (result != 1) {
        ShowMessage(message.c_str(), kPlainMessage);
        return;
    }
    StoreAccount(fields, kind);
    ShowMessage(Text("login_join_complete"), kReturnToStartup);
}

void SceneTitle::OnNewAccountReply()
{
    CloseIndicator();
    int result = 0;
    std::string message;
    if (!ReadAccountReplyHead("new-account", &result, &message) || result != 1)
        return;
    const AccountFields fields = ReadAccountFields();
    if (!IsReplyWhole("new-account"))
        return;
    StoreAccount(fields, kEmailAccount);
    ShowMessage(Text("login_create_new_export"), kReturnToStartup);
}

void SceneTitle::OnGuestSignupReply()
{
    const int result = ReadReplyByte();
    CloseIndicator();
    if (!IsReplyWhole("guest sign-up"))
        return;
    // Here 0 is success and no message text comes with the result, unlike the other account
    // replies, so ReadAccountReplyHead cannot be used.
    if (result != 0) {
        static const char* const kRefusals[] = {"signup_error_1", "signup_error_2", "signup_error_3", "signup_error_4"};
        // Results 1 to 4 are one above their index, so 3 picks signup_error_3 at index 2. The
        // range test keeps a value such as 5 from reading past the table.
        ShowMessage(result >= 1 && result <= 4 ? Text(kRefusals[result - 1]) : "Error!!", kPlainMessage);
        return;
    }
    const std::string email = ReadReplyText(kEmailWidth);
    ReadReplyText(kPasswordWidth);
    const std::string nickname = ReadReplyText(kNicknameWidth);
    // A second check for the fields, which bring the reply to 1 + 64 + 16 + 42 = 123 bytes. A
    // refusal needs only its first byte, hence the separate check above.
    if (!IsReplyWhole("guest sign-up"))
        return;
    // Unlike StoreAccount there is no reset: only e-mail, nickname and login type are set. With
    // the type no longer guest, a later sign-up goes through SendNewAccount.
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetEmail(Cut(email, kStoredEmail).c_str());
    user->SetNickname(Cut(nickname, kStoredNickname).c_str());
    user->SetLoginType(kEmailAccount);
    user->Save();
    const std::string text = TextFormat::Fill("[ %s ]-[ %s ]\n%s", {email, nickname, Text("login_create_success")});
    // The e-mail and nickname take up to 64 + 42 bytes and the format's own characters 10, so the
    // closing text has at least 510 - 116 = 394 bytes before the cut reaches it.
    ShowMessage(Cut(text, kLongestSignupMessage).c_str(), kPlainMessage);
}

void SceneTitle::OnFacebookLoginReply()
{
    int result = 0;
    std::string message;
    if (!ReadAccountReplyHead("Facebook log-in", &result, &message))
        return;
    const int userSeq = ReadReplyInt();
    const std::string email = ReadReplyText(kEmailWidth);
    const std::string nickname = ReadReplyText(kNicknameWidth);
    // The flag decides two things: whether local data is reset before the new values are stored,
    // and whether the message's OK leads back to start-up.
    const bool reset = ReadReplyByte() != 0;
    if (!IsReplyWhole("Facebook log-in"))
        return;
    UserDataManager* user = UserDataManager::GetInstance();
    if (reset)
        user->ResetLocalData();
    user->SetUserSeq(userSeq);
    user->SetEmail(Cut(email, kStoredEmail).c_str());
    // The limit of 62 is above the 42-byte field, so nothing is cut here, whereas StoreAccount
    // would cut the same nickname to 40.
    user->SetNickname(Cut(nickname, kStoredFacebookNickname).c_str());
    user->ClearPassword();
    user->SetLoginType(kFacebookAccount);
    user->Save();
    ShowMessage(Text("fb_login_complete"), reset ? kReturnToStartup : kPlainMessage);
}
