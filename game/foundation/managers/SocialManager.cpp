/*
 * Forwards the screens' social calls to one network object and answers a neutral default, such as
 * false, 0 or null, while there is none. GetInstance makes the manager and its network on first
 * use, and a raised flag makes a later call initialise the network again. The network owns the
 * user records; the manager holds bare pointers to them in two selected-friend slots and in its
 * cached rows. The account actions and ForgetUser therefore clear those pointers when records go.
 * Restart empties the same manager object in place, so a pointer from GetInstance stays valid
 * across it.
 */
#include "game/foundation/managers/SocialManager.h"

#include "engine/scene/VantrelSceneManager.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/Social.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/ProfileImageJob.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"

#include <algorithm>

namespace {

constexpr int kNoticeParam = 20;

// Raised by SetReinitialize, lowered by the GetInstance call that acts on it.
std::atomic<bool> g_reinitialize{false};
// Lets Restart and ForgetUser reach the manager without GetInstance, which would create it.
std::atomic<SocialManager*> g_made{nullptr};

} // namespace

SocialManager* SocialManager::GetInstance()
{
    // The lambda runs once. The pointer is published before the network is built, so ForgetUser
    // already finds the manager during Initialize. Calling GetInstance from inside that first run
    // would re-enter the initialisation of the static, which C++ leaves undefined.
    static SocialManager* instance = [] {
        SocialManager* manager = new SocialManager();
        g_made.store(manager);
        manager->SetSocialType(kPublisherPlatform);
        return manager;
    }();
    // The plain load keeps the usual call cheap; the exchange then lets just one caller win the
    // flag, and lowers it before Initialize runs.
    if (g_reinitialize.load() && g_reinitialize.exchange(false))
        instance->SetSocialType(kPublisherPlatform);
    return instance;
}

void SocialManager::SetReinitialize(bool reinitialize)
{
    g_reinitialize.store(reinitialize);
}

SocialManager::SocialManager() = default;

void SocialManager::Restart()
{
    // With no manager yet there is nothing to empty, and the first GetInstance initialises the
    // network anyway. A flag left raised would make that same call initialise it twice.
    if (SocialManager* manager = g_made.load())
        manager->Forget();
    else
        SetReinitialize(false);
}

void SocialManager::Forget()
{
    m_bDownloadRunning.store(false);
    m_imageJobs.clear();
    {
        // The picture worker fills this list from its own thread, hence the lock.
        std::lock_guard<std::mutex> guard(m_readyLock);
        m_readyPictures.clear();
    }
    // Slots and rows point at records the network owns, so they are emptied before the network is
    // deleted.
    m_selectedFriends[0] = m_selectedFriends[1] = nullptr;
    ClearRecords();
    m_network.reset();
    m_socialType = 0;
    m_postCount = 0;
    m_ownRankingEntry = OwnRankingEntry();
    m_stepBuyEntries = StepBuyEntries();
    m_loginReady.store(false);
    // The static in GetInstance is not built a second time, so this flag is what brings a new
    // network: SetSocialType finds m_network null and creates one.
    SetReinitialize(true);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
SocialManager::~SocialManager() = default;

SocialNetworkBuilder SocialManager::s_networkBuilder = nullptr;

std::unique_ptr<Social> SocialManager::CreateNetwork(int type)
{
    return s_networkBuilder ? s_networkBuilder(type) : nullptr;
}

bool SocialManager::SetSocialType(int type)
{
    // The type is kept even when no network results.
    m_socialType = type;
    if (!m_network)
        m_network = CreateNetwork(type);
    if (!m_network)
        return false;
    m_network->Initialize();
    return true;
}

SocialUser* SocialManager::GetMyUser() const
{
    return m_network ? m_network->GetMyUser() : nullptr;
}

void SocialManager::StopForRestart()
{
    SoundManager* sounds = SoundManager::GetInstance();
    sounds->StopAllSounds();
    sounds->StopBGM();
    VtSpriteNData::ReleasePackedFile();
}

void SocialManager::RestartAtFirstScene()
{
    VantrelSceneManager::GetInstance()->Scene_Set(0, true, true);
}

void SocialManager::LogOut()
{
    if (!m_network)
        return;
    // Logged first, while the network is still signed in and the player data is not yet reset.
    GameLogManager::GetInstance()->LogLogout();
    StopForRestart();
    m_network->LogOut();
    m_selectedFriends[0] = m_selectedFriends[1] = nullptr;
    ClearRecords();
    UserDataManager::GetInstance()->ResetLocalData();
    RestartAtFirstScene();
}

void SocialManager::ResetAccount()
{
    if (!m_network)
        return;
    StopForRestart();
    UserDataManager::GetInstance()->Reset();
    UserDataManager::Initialize();
    m_selectedFriends[0] = m_selectedFriends[1] = nullptr;
    // Unlike LogOut, this does not sign out through the network: it drops the friend lists, keeps
    // the own record and just lowers the logged-in flag.
    m_network->ClearFriendLists();
    m_network->SetLoggedIn(false);
    ClearRecords();
    OnedayMissionProcess::GetInstance()->ResetProgress();
    RestartAtFirstScene();
}

bool SocialManager::UpdateNetworkFailAlert()
{
    return m_network && m_network->UpdateNetworkFailAlert();
}

bool SocialManager::LogIn()
{
    if (!m_network)
        return false;
    m_network->LogIn();
    return true;
}

bool SocialManager::LogInAsGuest()
{
    if (!m_network)
        return false;
    m_network->LogInAsGuest();
    return true;
}

bool SocialManager::IsLogin() const
{
    return m_network && m_network->IsLogin();
}

bool SocialManager::IsLoggedIn() const
{
    return m_network && m_network->IsLoggedIn();
}

void SocialManager::SetLoggedIn(bool loggedIn)
{
    if (m_network)
        m_network->SetLoggedIn(loggedIn);
}

int SocialManager::TakeResultCode()
{
    return m_network ? m_network->TakeResultCode() : -1;
}

const char* SocialManager::GetResultMessage() const
{
    // The pointer leads into the network's own string, so it holds only until the message changes
    // or the network is deleted.
    return m_network ? m_network->GetResultMessage().c_str() : nullptr;
}

void SocialManager::DeleteAllUsers()
{
    if (!m_network)
        return;
    // The slots point into the lists.
    m_selectedFriends[0] = m_selectedFriends[1] = nullptr;
    m_network->DeleteAllUsers();
}

void SocialManager::OnMenuButton()
{
    if (m_network)
        m_network->OnMenuButton();
}

int64_t SocialManager::GetOldGuestId() const
{
    return m_network ? m_network->GetOldGuestId() : 0;
}

void SocialManager::Unregister()
{
    if (!m_network)
        return;
    m_network->Unregister();
    m_selectedFriends[0] = m_selectedFriends[1] = nullptr;
    UserDataManager::GetInstance()->ResetLocalData();
}

void SocialManager::LoadMessageHistory()
{
    if (m_network)
        m_network->LoadMessageHistory();
}

void SocialManager::ClearFriendLists()
{
    if (!m_network)
        return;
    // The slots point into the lists.
    m_selectedFriends[0] = m_selectedFriends[1] = nullptr;
    m_network->ClearFriendLists();
}

void SocialManager::AddOrMergeUser(std::unique_ptr<SocialUser> user)
{
    // Without a network the record is destroyed when this call ends.
    if (m_network)
        m_network->AddOrMergeUser(std::move(user));
}

int SocialManager::GetFriendCount() const
{
    return m_network ? m_network->GetFriendCount() : 0;
}

SocialUser* SocialManager::GetFriend(int index) const
{
    return m_network ? m_network->GetFriend(index) : nullptr;
}

SocialUser* SocialManager::FindFriendBySeq(int32_t seq) const
{
    // A linear search in list order; the first match wins.
    for (int i = 0; i < GetFriendCount(); ++i) {
        SocialUser* user = GetFriend(i);
        if (user && user->m_nSeq == seq)
            return user;
    }
    return nullptr;
}

int SocialManager::GetNonPlayingFriendCount() const
{
    return m_network ? m_network->GetNonPlayingFriendCount() : 0;
}

SocialUser* SocialManager::GetNonPlayingFriend(int index) const
{
    return m_network ? m_network->GetNonPlayingFriend(index) : nullptr;
}

int SocialManager::GetThirdListCount() const
{
    return m_network ? m_network->GetThirdListCount() : 0;
}

SocialUser* SocialManager::GetThirdListUser(int index) const
{
    return m_network ? m_network->GetThirdListUser(index) : nullptr;
}

bool SocialManager::CanSendMessage(const SocialUser* user, int kind) const
{
    if (!m_network || !user || user->m_bRandomUser || user->m_nKind == SocialUser::kRandomUser || user->m_byPlaceholder)
        return false;
    return m_network->CanSendMessage(*user, kind);
}

bool SocialManager::IsMessageBlocked(const SocialUser* user) const
{
    return m_network && user && m_network->IsMessageBlocked(*user);
}

bool SocialManager::IsSupportedDevice(const SocialUser* user) const
{
    // No network or no user answers false, although the base network's own default is true.
    return m_network && user && m_network->IsSupportedDevice(*user);
}

double SocialManager::GetLastMessageTime(const SocialUser* user, int kind) const
{
    return m_network && user ? m_network->GetLastMessageTime(*user, kind) : 0.0;
}

double SocialManager::GetMessageInterval() const
{
    return m_network ? m_network->GetMessageInterval() : Social::kMessageInterval;
}

bool SocialManager::SendMessage(int kind, const SocialUser* user, const std::string& text, int extra)
{
    if (!m_network || !user)
        return false;
    // Only this mark opens the notice; a user who is random by kind alone, or a placeholder, is
    // refused silently below.
    if (user->m_bRandomUser) {
        PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kNoticeParam,
                                               TextScript::GetInstance()->GetText("randomfriends_no_report"));
        return false;
    }
    if (user->m_nKind == SocialUser::kRandomUser || user->m_byPlaceholder)
        return false;
    return m_network->SendMessage(kind, *user, text, extra);
}

void SocialManager::SetSelectedFriend(int slot, SocialUser* user)
{
    if (slot != 0 && slot != 1)
        return;
    m_selectedFriends[slot] = user;
    if (user)
        user->m_bSupportUsed = 0;
}

void SocialManager::RefreshSelectedFriends()
{
    // Iterates by reference, so the assignment empties the slot itself.
    for (SocialUser*& chosen : m_selectedFriends) {
        if (chosen && chosen->m_bSupportUsed)
            chosen = nullptr;
    }
    // For example, slots {A used, B} become {null, B} above and {B, null} here.
    if (!m_selectedFriends[0] && m_selectedFriends[1]) {
        m_selectedFriends[0] = m_selectedFriends[1];
        m_selectedFriends[1] = nullptr;
    }
}

void SocialManager::ForgetUser(const SocialUser* user)
{
    SocialManager* manager = g_made.load();
    if (!manager)
        return;
    // Compares addresses only and never reads the record, which is being deleted. Both slots are
    // checked, as the same friend may sit in each.
    for (SocialUser*& chosen : manager->m_selectedFriends) {
        if (chosen == user)
            chosen = nullptr;
    }
    std::vector<std::unique_ptr<SocialRow>>& rows = manager->m_listEntries;
    // Erasing destroys the matching rows, so references to them end here; the remaining rows keep
    // their order.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [user](const std::unique_ptr<SocialRow>& row) { return row->user == user; }),
               rows.end());
}

void SocialManager::ClearRecords()
{
    m_listEntries.clear();
}

int SocialManager::PopEventCode()
{
    // An answer of -1 can mean an empty queue or no network.
    return m_network ? m_network->PopEventCode() : -1;
}

void SocialManager::ReportPurchase(int kind, float price, int count)
{
    if (m_network)
        m_network->ReportPurchase(kind, static_cast<double>(price), count);
}
