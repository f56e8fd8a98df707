/*
 * Runs sign-in, platform start-up and purchases over the publisher bridge. Initialize registers
 * this object as the bridge's listener, so it has to run before outcomes can arrive here. They
 * return through OnEvent, which first has TranslateEvent queue the social codes and then updates
 * the readiness flag, the purchase reporter or the failure alert. An open alert is driven by
 * repeated UpdateNetworkFailAlert calls, which restart the engine once OK is clicked. A guest
 * sign-in does not use the bridge and finishes inside LogInAsGuest.
 */
#include "game/social/SocialCorvaneS.h"

#include "engine/platform/files/VtFile.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VantrelSceneManager.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/SocialManager.h"
#include "game/social/SocialMessageHistory.h"
#include "game/store/PurchaseResultReporter.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

// Turned on by the bridge's initialize event and off when the failure alert opens; false until the
// first of these.
std::atomic<bool> g_bPlatformReady{false};

namespace {

// What a bridge event becomes: the pushed event code, the result code (-1: none) and the
// text key of the result message (null: the message stays).
struct Translation {
    int event;
    int code;
    int result;
    const char* messageKey;
};

// TranslateEvent stops at the first match, so an event code must stand in one row only. Events
// without a row, such as 12 to 16, push no social code and are handled by the switch in OnEvent
// alone.
constexpr Translation kTranslations[] = {
    {1, 0, -1, nullptr}, {2, 1, 1, "login_cancel"}, {3, 1, 1, "login_cancel"}, {4, 6, -1, nullptr},
    {5, 7, 7, nullptr},  {6, 8, -1, nullptr},       {7, 9, 9, "logout_faild"},  {8, 10, -1, nullptr},
    {9, 11, 11, nullptr}, {10, 2, -1, nullptr},     {11, 3, 3, nullptr},
};

constexpr int kMessageBox = 1;
constexpr int kFailAlertTextSize = 24;

// Seconds between two messages of kinds 0 to 9 to one receiver.
constexpr double kMessageIntervals[] = {86400, 86400, 60, 5, 5, 86400, 3600, 60, 86400, 5};

} // namespace

SocialCorvaneS::SocialCorvaneS() = default;

// Defaulted here, where SocialMessageHistory is a complete type: the header only forward-declares
// it, and the unique_ptr needs the full type to delete it.
SocialCorvaneS::~SocialCorvaneS() = default;

void SocialCorvaneS::Initialize()
{
    VtCorvaneS* bridge = VtCorvaneS::GetInstance();
    // The listener is set before the bridge starts, so that the initialize event cannot come while
    // nobody is registered.
    bridge->Listener_Set(this);
    bridge->Initialize();
    m_history = std::make_unique<SocialMessageHistory>();
    // The array index is the message kind, so the order of kMessageIntervals matters. A second
    // Initialize starts with a new history and forgets the recorded send times.
    for (int kind = 0; kind < static_cast<int>(std::size(kMessageIntervals)); ++kind)
        m_history->SetInterval(kind, kMessageIntervals[kind]);
}

bool SocialCorvaneS::CanSendMessage(const SocialUser& user, int kind)
{
    return !m_history || m_history->CanSend(user.m_szId, kind);
}

double SocialCorvaneS::GetLastMessageTime(const SocialUser& user, int kind)
{
    return m_history ? m_history->GetLastTime(user.m_szId, kind) : 0.0;
}

void SocialCorvaneS::LogIn() { VtCorvaneS::GetInstance()->AutoSignIn(kSignInChannel); }

std::string SocialCorvaneS::NewGuestId()
{
    char text[64];
    // Counts steps of 1/100000 second, padded to 18 digits: at 1700000000 seconds the count is
    // 170000000000000 and the id "9000170000000000000". These 19 digits still fit a signed 64-bit
    // integer, which LogInAsGuest relies on when it converts the text. Two ids made within the
    // same step would be equal.
    std::snprintf(text, sizeof text, "9%018.0f", VtTimer::GetCurrentTime() * 100000.0);
    return text;
}

void SocialCorvaneS::LogInAsGuest()
{
    UserDataManager* data = UserDataManager::GetInstance();
    // For a guest account the saved email field holds the id text, so it is reused only when the
    // login type is guest as well; otherwise a new identity is made.
    const bool savedGuest = data->GetEmail()[0] != '\0' && data->GetLoginType() == kGuestLoginType;
    const std::string idText = savedGuest ? std::string(data->GetEmail()) : NewGuestId();
    m_oldGuestId = idText;

    auto user = std::make_unique<SocialUser>();
    user->m_bUnmatched = 1;
    user->m_byLevel = 1;
    user->m_nKind = SocialUser::kOwnUser;
    // The numeric id and the id text must describe the same number; strtoll gives 0 for a text
    // that does not start with one.
    user->m_llId = std::strtoll(idText.c_str(), nullptr, 10);
    user->m_bGuest = 1;
    user->SetIdText(idText.c_str());
    user->SetNickname(TextScript::GetInstance()->GetText("Guest_name"));
    user->SetUserKey(idText.c_str());
    // Copied now because the record is moved into AddUser and the local pointer is null
    // afterwards.
    const long long id = user->m_llId;
    AddUser(std::move(user));
    AddPlaceholderFriends();
    SetLoggedIn(true);
    VtDebug_Log("%lld == %s", id, idText.c_str());
    // A later platform sign-in reads which guest account the device used.
    VtFile::GetInstance()->File_Save(data->GetSaveFolderPath(), kOldGuestFile, idText.data(),
                                     static_cast<long>(idText.size()));
}

int64_t SocialCorvaneS::GetOldGuestId()
{
    // 0 until LogInAsGuest has run in this session; the saved file is not read here.
    return m_oldGuestId.empty() ? 0 : std::strtoll(m_oldGuestId.c_str(), nullptr, 10);
}

void SocialCorvaneS::Unregister() { SetLoggedIn(false); }

void SocialCorvaneS::TranslateEvent(int event)
{
    for (const Translation& translation : kTranslations) {
        if (translation.event != event)
            continue;
        // Event 2, for example, pushes code 1 and sets result 1 with the "login_cancel" text;
        // event 5 pushes 7 and sets result 7 without touching the message; event 1 pushes 0 and
        // leaves the last result as it is.
        PushEvent(translation.code);
        if (translation.messageKey)
            SetResult(translation.result, TextScript::GetInstance()->GetText(translation.messageKey));
        else if (translation.result != -1)
            SetResultCode(translation.result);
        return;
    }
}

void SocialCorvaneS::OnEvent(TAG_VtCVSCallbackEvent event, int /*value*/, void* /*data*/)
{
    // Runs for every event, before the switch, so login failures get their codes here and the
    // cases below only log them.
    TranslateEvent(event);
    switch (event) {
    case VtCorvaneSEvent_Login_Fail:
        VtDebug_Log("VtCorvaneSEvent_Login_Fail");
        break;
    case VtCorvaneSEvent_Login_Cancel:
        VtDebug_Log("VtCorvaneSEvent_Login_Cancel");
        break;
    case VtCorvaneSEvent_Initialize:
        g_bPlatformReady.store(true);
        break;
    case VtCorvaneSEvent_Initialize_Fail:
        OpenNetworkFailAlert();
        break;
    case VtCorvaneSEvent_Purchase_Success:
        PurchaseResultReporter::GetInstance()->SetResult(PurchaseResultReporter::kPaid);
        break;
    case VtCorvaneSEvent_Purchase_Fail:
        PurchaseResultReporter::GetInstance()->SetResult(PurchaseResultReporter::kFailed);
        break;
    case VtCorvaneSEvent_Purchase_Result:
        PurchaseResultReporter::GetInstance()->SetResult(PurchaseResultReporter::kCancelled);
        break;
    default:
        break;
    }
}

void SocialCorvaneS::OpenNetworkFailAlert()
{
    // A handle other than -1 means the alert is already open, so repeated failures do not stack
    // boxes.
    if (m_failAlert != -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    m_failAlert =
        popups->OpenPopup(kMessageBox, kFailAlertTextSize, TextScript::GetInstance()->GetText("network_fail_alert"));
    popups->AddButton(m_failAlert, kFailAlertOkButton);
    g_bPlatformReady.store(false);
}

bool SocialCorvaneS::UpdateNetworkFailAlert()
{
    if (m_failAlert == -1)
        return false;
    PopupManager* popups = PopupManager::GetInstance();
    // Closed by someone else (closing every popup): the alert comes back, or the game would wait forever.
    if (!popups->FindPopup(m_failAlert)) {
        // The handle has to be cleared first, or OpenNetworkFailAlert would take the alert for
        // open and return at once.
        m_failAlert = -1;
        OpenNetworkFailAlert();
        return true;
    }
    if (!popups->IsButtonClicked(m_failAlert, kFailAlertOkButton))
        return true;
    // Closed before the restart so that the handle is -1 again and a new failure can open a new
    // alert. The frame of the click still answers true; the next call answers false unless the
    // alert was reopened.
    CloseNetworkFailAlert();
    SocialManager::SetReinitialize(true);
    SoundManager* sounds = SoundManager::GetInstance();
    sounds->StopAllSounds();
    sounds->StopBGM();
    VtSpriteNData::ReleasePackedFile();
    VantrelSceneManager::GetInstance()->Scene_Set(0, true, true);
    return true;
}

void SocialCorvaneS::CloseNetworkFailAlert()
{
    PopupManager::GetInstance()->ClosePopup(m_failAlert);
    m_failAlert = -1;
}

void SocialCorvaneS::InitializeBilling(int /*paymentMethod*/)
{
    const char* server = ServerList::GetInstance()->GetRandomServer();
    // Without a server the three addresses shrink to the bare script names.
    const std::string base = server ? server : "";
    const std::string registerUrl = base + "cs_billing_regist_v3.php";
    const std::string verifyUrl = base + "cs_billing_verify_v3.php";
    const std::string consumeUrl = base + "cs_billing_consumeitems_v3.php";
    const SocialUser* me = GetMyUser();
    // The address pointers belong to local strings and are valid only until this method returns. A
    // player who is not signed in is passed as an empty id.
    VtCorvaneS::GetInstance()->Billing_Initialize(UserDataManager::GetInstance()->GetUserSeq(), me ? me->m_szId : "",
                                                  registerUrl.c_str(), verifyUrl.c_str(), consumeUrl.c_str(),
                                                  RequestCipher::GetInstance()->GetKey());
}

void SocialCorvaneS::RequestPurchase(const char* productId, const char* receiver)
{
    VtCorvaneS::GetInstance()->PurchaseRequest(productId, receiver);
}

const char* SocialCorvaneS::GetPurchaseResultText() const
{
    return VtCorvaneS::GetInstance()->PurchaseResult_Get();
}
