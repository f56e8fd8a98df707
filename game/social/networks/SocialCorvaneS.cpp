/*
 * Runs sign-in, messages and purchases on top of two event-driven bridges. A platform sign-in is a
 * chain of replies: the login event asks Facebook for the profile, OnProfile adds the own user and
 * asks for the friends, and OnFriends adds those and marks the player logged in. A guest sign-in
 * skips that chain and finishes within one call. Initialize comes first, since it sets the
 * listeners and creates the message history. The last message sent is remembered so that a later
 * post event can record it.
 */
#include "game/social/networks/SocialCorvaneS.h"

#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VantrelSceneManager.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/bridges/VtCorvaneSUser.h"
#include "game/social/bridges/VtFacebookFriend.h"
#include "game/social/bridges/VtFacebookFriendManager.h"
#include "game/social/networks/SocialFacebook.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "game/store/PurchaseResultReporter.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// Set by the publisher bridge's Initialize event and cleared when a platform failure is reported.
// Being atomic, it can be read from another thread without a lock.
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

// Publisher bridge events, as event, code, result, text key. Event 7 pushes code 9, sets result 9
// and the "logout_faild" text; event 4 pushes code 6 and leaves result and message as they were.
constexpr Translation kTranslations[] = {
    {1, 0, -1, nullptr},  {2, 1, 1, "login_cancel"}, {3, 1, 1, "login_cancel"}, {4, 6, -1, nullptr},
    {5, 7, 7, nullptr},   {6, 8, -1, nullptr},       {7, 9, 9, "logout_faild"}, {8, 10, -1, nullptr},
    {9, 11, 11, nullptr}, {10, 2, -1, nullptr},      {11, 3, 3, nullptr},
};

// Facebook numbers its events differently, so the tables cannot be swapped: event 2 pushes code 8
// here but code 1 in the table above.
constexpr Translation kFacebookTranslations[] = {
    {1, 0, -1, "login_cancel"}, {2, 8, -1, nullptr},  {3, 8, -1, nullptr},  {4, 9, 9, "logout_faild"},
    {5, 10, -1, nullptr},       {6, 11, 11, nullptr}, {7, 6, -1, nullptr},  {8, 7, 7, nullptr},
    {9, 2, -1, nullptr},        {10, 3, 3, nullptr},  {11, 2, -1, nullptr}, {12, 3, 3, nullptr},
};

// Linear search that returns the first match, or null for an event without an entry; callers then
// push nothing. The pointer leads into a constant table, so it stays valid.
template <size_t N> const Translation* FindTranslation(const Translation (&table)[N], int event)
{
    for (const Translation& translation : table)
        if (translation.event == event)
            return &translation;
    return nullptr;
}

// Kinds recorded in the history as soon as they are sent.
bool RecordedAtOnce(int kind)
{
    // Other kinds enter the history only when a Facebook post event arrives and OnFacebookEvent
    // calls RecordLastMessage.
    return kind == 0 || kind == 1 || kind == 6;
}

constexpr int kAlertParam = 24;
constexpr int kBannerParam = 24;

// The uid of the Facebook profile the player signed in with, empty without one.
std::string OwnUid()
{
    // The profile is null until Facebook has delivered it, so callers must treat an empty uid as
    // "no history file to read or write".
    const VtFacebookFriend* me = VtFacebook::GetInstance()->MyInfo_Get();
    return me ? me->GetUid() : "";
}

} // namespace

SocialCorvaneS::SocialCorvaneS() = default;

SocialCorvaneS::~SocialCorvaneS() = default;

// Each listener is set before its bridge starts, so an event raised during the start already has a
// receiver. Until the history is created here, sends are not recorded and CanSendMessage allows
// everything.
void SocialCorvaneS::Initialize()
{
    VtFacebook* facebook = VtFacebook::GetInstance();
    facebook->Listener_Set(this);
    facebook->Initialize();
    VtCorvaneS* bridge = VtCorvaneS::GetInstance();
    bridge->Listener_Set(this);
    bridge->Initialize();
    m_history = std::make_unique<SocialMessageHistory>();
    m_history->SetStandardIntervals();
}

// Needs the own uid, so it does nothing before the profile is known. The intervals are set again
// at the end, so they hold whatever the clearing and loading leave behind.
void SocialCorvaneS::LoadMessageHistory()
{
    const std::string uid = OwnUid();
    if (uid.empty() || !m_history)
        return;
    m_history->Clear();
    m_history->Load(uid);
    m_history->SetStandardIntervals();
}

bool SocialCorvaneS::CanSendMessage(const SocialUser& user, int kind)
{
    return !m_history || m_history->CanSend(user.m_szId, kind);
}

double SocialCorvaneS::GetLastMessageTime(const SocialUser& user, int kind)
{
    return m_history ? m_history->GetLastTime(user.m_szId, kind) : 0.0;
}

// Asks the Facebook bridge, not the logged-in flag set by SetLoggedIn: a guest can be logged in to
// the game while this is false, and SendMessage then refuses.
bool SocialCorvaneS::IsLogin()
{
    return VtFacebook::GetInstance()->IsLogin();
}

// Only starts the sign-in. The outcome arrives later in OnBridgeEvent, and success continues in
// OnSignedIn.
void SocialCorvaneS::LogIn()
{
    VtCorvaneS::GetInstance()->AutoSignIn(kSignInChannel);
}

void SocialCorvaneS::LogOut()
{
    SignOut(true);
}

// Same steps as LogOut, except that the user records stay.
void SocialCorvaneS::Unregister()
{
    SignOut(false);
}

void SocialCorvaneS::SignOut(bool deleteUsers)
{
    // Read before the bridge signs out, because the history is saved under this uid. The save must
    // also come before the Clear, or an empty history would be written. Without a uid the entries
    // are dropped unsaved.
    const std::string uid = OwnUid();
    if (m_history) {
        if (!uid.empty())
            m_history->Save(uid);
        m_history->Clear();
    }
    SetLoggedIn(false);
    VtCorvaneS::GetInstance()->SignOut();
    if (deleteUsers)
        DeleteAllUsers();
}

std::string SocialCorvaneS::NewGuestId()
{
    char text[64];
    // Zero padding keeps the id at 19 characters: a clock value of 1700000000.5 gives
    // 170000000050000, padded to 18 digits after the 9, so "9000170000000050000". That still fits
    // the signed 64-bit number LogInAsGuest makes of it.
    std::snprintf(text, sizeof text, "9%018.0f", VtTimer::GetCurrentTime() * 100000.0);
    return text;
}

std::string SocialCorvaneS::ReadOldGuestFile()
{
    VtFile* files = VtFile::GetInstance();
    const char* folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    if (!files->File_Exist(folder, kOldGuestFile))
        return std::string();
    const long size = files->File_GetSize(folder, kOldGuestFile);
    // An empty file is not loaded. The text is built with the file's explicit size, since the
    // saved id has no terminator, and the loaded buffer belongs to the caller, who frees it.
    char* text = size > 0 ? static_cast<char*>(files->File_Load(folder, kOldGuestFile, 0, size)) : nullptr;
    const std::string id = text ? std::string(text, static_cast<size_t>(size)) : std::string();
    std::free(text);
    // Content that is not a guest account id counts as no file, so GuestIdToUse moves on to its
    // next source.
    return UserDataManager::IsGuestAccountId(id) ? id : std::string();
}

// The first source that yields an id wins. The source text is overwritten at each fallback, so it
// ends up naming the one that supplied the id.
std::string SocialCorvaneS::GuestIdToUse(const char** source)
{
    UserDataManager* data = UserDataManager::GetInstance();
    // The e-mail field holds the guest id only for a guest login; for another login type it must
    // not be reused as one.
    if (data->GetEmail()[0] != '\0' && data->GetLoginType() == kGuestLoginType) {
        *source = "saved id";
        return data->GetEmail();
    }
    std::string id = ReadOldGuestFile();
    *source = "id kept in olduser";
    if (id.empty()) {
        id = data->ReadSetAsideGuestId();
        *source = "id kept in the set-aside player save";
    }
    if (id.empty()) {
        id = NewGuestId();
        *source = "new id";
    }
    return id;
}

// Signs in without any bridge event: the own user is built from the id text alone, and the player
// counts as logged in on return.
void SocialCorvaneS::LogInAsGuest()
{
    const char* source = nullptr;
    const std::string idText = GuestIdToUse(&source);
    m_oldGuestId = idText;

    auto user = std::make_unique<SocialUser>();
    user->m_bUnmatched = 1;
    user->m_byLevel = 1;
    user->m_nKind = SocialUser::kOwnUser;
    // The id is kept both as a number and as text; both must come from the same string, or the
    // record would name two accounts.
    user->m_llId = std::strtoll(idText.c_str(), nullptr, 10);
    user->m_bGuest = 1;
    user->SetId(idText.c_str());
    user->SetNickname(Text("Guest_name"));
    user->SetUserKey(idText.c_str());
    // Ownership moves to the user list here, so the local pointer is empty afterwards and every
    // field has to be set before this line.
    AddUser(std::move(user));
    AddPlaceholderFriends();
    SetLoggedIn(true);
    // The id is a login identifier: it stays out of the log.
    VtDebug_Log("SocialCorvaneS : signed in as a guest (%s)", source);
    // A later platform sign-in reads which guest account the device used.
    VtFile::GetInstance()->File_Save(UserDataManager::GetInstance()->GetSaveFolderPath(), kOldGuestFile, idText.data(),
                                     static_cast<long>(idText.size()));
}

// Returns 0 when no guest id is known, so callers can use 0 as "none".
int64_t SocialCorvaneS::GetOldGuestId()
{
    return m_oldGuestId.empty() ? 0 : std::strtoll(m_oldGuestId.c_str(), nullptr, 10);
}

// Moves the id from the file into m_oldGuestId. As the file is deleted, a later profile in the
// same session returns early and the id in memory stays.
void SocialCorvaneS::TakeOldGuestId()
{
    VtFile* files = VtFile::GetInstance();
    const char* folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    if (!files->File_Exist(folder, kOldGuestFile))
        return;
    const long size = files->File_GetSize(folder, kOldGuestFile);
    char* text = static_cast<char*>(files->File_Load(folder, kOldGuestFile, 0, 0));
    if (text) {
        m_oldGuestId.assign(text, size > 0 ? static_cast<size_t>(size) : 0);
        std::free(text);
    }
    files->File_Delete(folder, kOldGuestFile);
}

void SocialCorvaneS::AddFacebookUser(const VtFacebookFriend& facebookUser, int kind)
{
    AddUser(MakeFacebookUser(facebookUser, kind));
}

// Building the own user has a side effect: it consumes the "olduser" file. Friends get neither the
// user key nor the token, which belong to the signed-in account.
std::unique_ptr<SocialUser> SocialCorvaneS::MakeFacebookUser(const VtFacebookFriend& facebookUser, int kind)
{
    std::unique_ptr<SocialUser> user = SocialFacebook::MakeFacebookUser(facebookUser, kind);
    if (kind == SocialUser::kOwnUser) {
        VtCorvaneS* bridge = VtCorvaneS::GetInstance();
        const VtCorvaneSUser* account = bridge->UserInfo_Get();
        user->SetUserKey(account ? account->userKey.c_str() : "");
        const char* token = bridge->UserToken_Get();
        user->m_pszUserToken = token ? token : "";
        TakeOldGuestId();
    }
    return user;
}

// True means the message was accepted here, not that it was delivered; a kind that posts nothing
// also returns true and becomes the last message.
bool SocialCorvaneS::SendMessage(int kind, const SocialUser& user, const std::string& text, int extra)
{
    if (!IsLogin()) {
        PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kBannerParam, Text("sns_valid"));
        return false;
    }
    // The cast is not checked at run time, so the network user must be a Facebook friend record. A
    // user without one is refused without a notice.
    const auto* facebookUser = static_cast<const VtFacebookFriend*>(user.m_pNetworkUser);
    if (!facebookUser)
        return false;
    // A random user is recorded under the game's id text, others under their Facebook uid.
    const std::string target = user.m_bRandomUser ? user.m_szId : facebookUser->GetUid();
    VtFacebook* facebook = VtFacebook::GetInstance();
    if (kind == kAchievementStory) {
        // The extra value picks the picture: 3 reads the text "facebook_achievement_link3", while
        // a negative value uses the general "facebook_image_link".
        char linkKey[64];
        std::snprintf(linkKey, sizeof linkKey, "facebook_achievement_link%d", extra);
        facebook->PostToMeWithMessage(Text("game_name"), "", text.c_str(),
                                      Text(extra < 0 ? "facebook_image_link" : linkKey), Text("facebook_link_url_ios"));
    } else if (kind >= 0 && kind <= kLastRequestKind) {
        facebook->RequestToFriend(Text("game_name"), text.c_str(), facebookUser);
    }
    // There is one slot, not a queue: a second send before the post event replaces the first, and
    // the event then records the newer message.
    m_lastMessageTarget = target;
    m_lastMessageKind = kind;
    if (RecordedAtOnce(kind))
        RecordLastMessage();
    return true;
}

void SocialCorvaneS::RecordLastMessage()
{
    if (!m_history)
        return;
    m_history->Record(m_lastMessageTarget, m_lastMessageKind);
    // Without an own uid the entry stays in memory only.
    const std::string uid = OwnUid();
    if (!uid.empty())
        m_history->Save(uid);
}

void SocialCorvaneS::Apply(int code, int result, const char* messageKey)
{
    PushEvent(code);
    if (messageKey)
        SetResultMessage(Text(messageKey));
    if (result != -1)
        SetResultCode(result);
}

void SocialCorvaneS::TranslateEvent(int event)
{
    if (const Translation* found = FindTranslation(kTranslations, event))
        Apply(found->code, found->result, found->messageKey);
}

void SocialCorvaneS::TranslateFacebookEvent(int event)
{
    if (const Translation* found = FindTranslation(kFacebookTranslations, event))
        Apply(found->code, found->result, found->messageKey);
}

// The translation runs first, so the social code is pushed before the reaction below. An event may
// have a reaction, a table entry, both or neither.
void SocialCorvaneS::OnBridgeEvent(int event, int /*value*/, void* /*data*/)
{
    TranslateEvent(event);
    switch (static_cast<TAG_VtCVSCallbackEvent>(event)) {
    case VtCorvaneSEvent_Login:
        OnSignedIn();
        break;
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
    // This event is stored as cancelled whatever its value and data hold, as both parameters are
    // ignored.
    case VtCorvaneSEvent_Purchase_Result:
        PurchaseResultReporter::GetInstance()->SetResult(PurchaseResultReporter::kCancelled);
        break;
    default:
        break;
    }
}

// The player is not logged in yet; the profile reply continues the sign-in in OnProfile.
void SocialCorvaneS::OnSignedIn()
{
    VtFacebook::GetInstance()->FacebookMyInfoGet();
    VtAdtrace::GetInstance()->ReportAction("fb_signin", "true");
}

void SocialCorvaneS::OnFacebookEvent(VtFacebookEvent event, int /*flag*/, void* data)
{
    TranslateFacebookEvent(event);
    switch (event) {
    case VtFacebookEvent_Login:
        SetLoggingIn(false);
        VtFacebook::GetInstance()->FacebookMyInfoGet();
        break;
    case VtFacebookEvent_Login_Fail:
        SetLoggingIn(false);
        break;
    // The event's data is not used here: OnProfile reads the profile from the bridge. The friends
    // event, in contrast, must carry a friend manager or null.
    case VtFacebookEvent_MyInfo:
        OnProfile();
        break;
    case VtFacebookEvent_Friends:
        OnFriends(static_cast<const VtFacebookFriendManager*>(data));
        break;
    case VtFacebookEvent_Post:
        RecordLastMessage();
        break;
    default:
        break;
    }
}

void SocialCorvaneS::OnProfile()
{
    const VtFacebookFriend* me = VtFacebook::GetInstance()->MyInfo_Get();
    if (!me)
        return;
    // A sign-in after a restart finds the earlier own record still there.
    RemoveUsersOfKind(SocialUser::kOwnUser);
    // Also takes over the earlier guest id, so GetOldGuestId can answer before login is reported
    // ready below.
    AddFacebookUser(*me, SocialUser::kOwnUser);
    AddPlaceholderFriends();
    // The friends arrive in a later event. Login ready is therefore set before the friends are
    // known, and the logged-in flag only after them.
    VtFacebook::GetInstance()->FriendsUpdate();
    SocialManager::GetInstance()->SetLoginReady(true);
}

void SocialCorvaneS::OnFriends(const VtFacebookFriendManager* friends)
{
    if (!friends)
        return;
    // Indexed by list number, so the playing list must be 0 and the other list 1; a new list needs
    // an entry here.
    const int kinds[] = {SocialUser::kPlayingFriend, SocialUser::kOtherFriend};
    for (int list = VtFacebookFriendManager::kPlayingList; list <= VtFacebookFriendManager::kOtherList; ++list) {
        for (const std::unique_ptr<VtFacebookFriend>& user : *friends->List_Get(list))
            AddOrMergeUser(MakeFacebookUser(*user, kinds[list]));
    }
    // Reached with empty lists too, so a player without friends still gets logged in. A null
    // manager leaves the flag unchanged.
    SetLoggedIn(true);
}

void SocialCorvaneS::OpenNetworkFailAlert()
{
    // Cleared even when the alert is already open; the handle check then keeps repeated failures
    // from stacking alerts.
    g_bPlatformReady.store(false);
    if (m_failAlert != -1)
        return;
    // The alert opens and takes its tap on the game clock, which a paused battle holds; its
    // only answer restarts the game, so the clock runs again.
    TimeManager::GetInstance()->Resume();
    PopupManager* popups = PopupManager::GetInstance();
    m_failAlert = popups->OpenPopup(kPopupMessageBox, kAlertParam, Text("network_fail_alert"));
    popups->AddButton(m_failAlert, kFailAlertOkButton);
}

// Has to be polled while the alert is open. It returns true on the call that handles the OK as
// well, and false from the next call on.
bool SocialCorvaneS::UpdateNetworkFailAlert()
{
    if (m_failAlert == -1)
        return false;
    PopupManager* popups = PopupManager::GetInstance();
    // Closed by someone else (closing every popup): the alert comes back, or the game would wait forever.
    if (!popups->FindPopup(m_failAlert)) {
        // Must be reset first, because OpenNetworkFailAlert returns early while a handle is
        // stored.
        m_failAlert = -1;
        OpenNetworkFailAlert();
        return true;
    }
    if (!popups->IsButtonClicked(m_failAlert, kFailAlertOkButton))
        return true;
    // Closing clears the handle before the restart; a stale one would make the next poll miss its
    // popup and open the alert again.
    CloseNetworkFailAlert();
    SocialManager::SetReinitialize(true);
    SoundManager* sounds = SoundManager::GetInstance();
    sounds->StopAllSounds();
    sounds->StopBGM();
    VtSpriteNData::ReleasePackedFile();
    VantrelSceneManager::GetInstance()->Scene_Set(0, true, true);
    return true;
}

// The way to dismiss the alert for good: a popup closed elsewhere leaves the handle set, and the
// next poll reopens it.
void SocialCorvaneS::CloseNetworkFailAlert()
{
    PopupManager::GetInstance()->ClosePopup(m_failAlert);
    m_failAlert = -1;
}

void SocialCorvaneS::InitializeBilling(int /*paymentMethod*/)
{
    // Picked once, so registering, verifying and consuming all go to the same server. The script
    // names are appended directly, so the address must end with its own slash.
    const char* server = ServerList::GetInstance()->GetRandomServer();
    const std::string base = server ? server : "";
    const std::string registerUrl = base + "cs_billing_regist_v3.php";
    const std::string verifyUrl = base + "cs_billing_verify_v3.php";
    const std::string consumeUrl = base + "cs_billing_consumeitems_v3.php";
    const SocialUser* me = GetMyUser();
    // The URL pointers come from local strings and are valid only during this call.
    VtCorvaneS::GetInstance()->Billing_Initialize(UserDataManager::GetInstance()->GetUserSeq(), me ? me->m_szId : "",
                                                  registerUrl.c_str(), verifyUrl.c_str(), consumeUrl.c_str(),
                                                  RequestCipher::GetInstance()->GetKey());
}

// Only starts the purchase; the outcome comes as a bridge event and is handed to
// PurchaseResultReporter in OnBridgeEvent.
void SocialCorvaneS::RequestPurchase(const char* productId, const char* receiver)
{
    VtCorvaneS::GetInstance()->PurchaseRequest(productId, receiver);
}

const char* SocialCorvaneS::GetPurchaseResultText() const
{
    return VtCorvaneS::GetInstance()->PurchaseResult_Get();
}

const char* SocialCorvaneS::GetPurchaseProductId() const
{
    return VtCorvaneS::GetInstance()->PurchaseProduct_Get();
}
