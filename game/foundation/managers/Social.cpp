#include "game/foundation/managers/Social.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicResourceManager2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/TextScript.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPlaceholderCount = 2;
constexpr const char* kGuestNickname = "GUEST";

// Year, month, day, hour and minute, then the seconds times 100000 as a whole number.
std::string LocalDateGuestId()
{
    VtLocalDate date;
    VtTimer::GetLocalDate(&date);
    char text[1024];
    std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%.0f", date.year, date.month, date.day, date.hour, date.minute,
                  date.second * 100000.0);
    return text;
}

SocialUser* FirstWithId(const std::vector<SocialUser*>& users, int64_t id)
{
    const auto found =
        std::find_if(users.begin(), users.end(), [id](const SocialUser* user) { return user->m_llId == id; });
    return found == users.end() ? nullptr : *found;
}

} // namespace

Social::Social() = default;

Social::~Social() = default;

void Social::AddUser(std::unique_ptr<SocialUser> user)
{
    if (!user)
        return;
    SocialUser* added = user.get();
    m_users.push_back(std::move(user));
    if (added->m_nKind == SocialUser::kOwnUser)
        m_myUser = added;
    else if (added->m_nKind == SocialUser::kPlayingFriend || added->m_nKind == SocialUser::kRandomUser)
        m_friends.push_back(added);
    else if (added->m_nKind == SocialUser::kOtherFriend)
        m_nonPlayingFriends.push_back(added);
}

void Social::AddOrMergeUser(std::unique_ptr<SocialUser> user)
{
    if (!user)
        return;
    for (const std::unique_ptr<SocialUser>& listed : m_users) {
        if (listed->m_llId == user->m_llId) {
            listed->m_bUnmatched = 1;
            return;
        }
    }
    AddUser(std::move(user));
}

void Social::RemoveUsersOfKind(int kind)
{
    auto ofKind = [kind](const SocialUser* user) { return user->m_nKind == kind; };
    m_friends.erase(std::remove_if(m_friends.begin(), m_friends.end(), ofKind), m_friends.end());
    m_nonPlayingFriends.erase(std::remove_if(m_nonPlayingFriends.begin(), m_nonPlayingFriends.end(), ofKind),
                              m_nonPlayingFriends.end());
    if (kind == SocialUser::kRandomUser)
        m_thirdList.clear();
    if (m_myUser && m_myUser->m_nKind == kind)
        m_myUser = nullptr;
    for (const std::unique_ptr<SocialUser>& user : m_users) {
        if (user->m_nKind == kind)
            SocialManager::ForgetUser(user.get());
    }
    m_users.erase(std::remove_if(m_users.begin(), m_users.end(),
                                 [kind](const std::unique_ptr<SocialUser>& user) { return user->m_nKind == kind; }),
                  m_users.end());
}

bool Social::SendMessage(int kind, const SocialUser& user, const std::string& /*text*/, int /*extra*/)
{
    VtDebug_Log("Social : no message service, message kind %d to user %d not sent", kind,
                static_cast<int>(user.m_nSeq));
    return false;
}

void Social::ClearFriendLists()
{
    RemoveUsersOfKind(SocialUser::kPlayingFriend);
    RemoveUsersOfKind(SocialUser::kOtherFriend);
    RemoveUsersOfKind(SocialUser::kRandomUser);
}

void Social::DeleteAllUsers()
{
    m_friends.clear();
    m_nonPlayingFriends.clear();
    m_thirdList.clear();
    m_myUser = nullptr;
    for (const std::unique_ptr<SocialUser>& user : m_users)
        SocialManager::ForgetUser(user.get());
    m_users.clear();
}

void Social::AddPlaceholderFriends()
{
    for (int n = 1; n <= kPlaceholderCount; ++n) {
        const bool listed =
            std::any_of(m_friends.begin(), m_friends.end(), [n](const SocialUser* user) { return user->m_llId == -n; });
        if (listed)
            continue;
        char key[32];
        std::snprintf(key, sizeof key, "temp_friends_%d", n);
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = SocialUser::kPlayingFriend;
        user->m_llId = -n;
        user->m_byLevel = 1;
        user->m_byPlaceholder = static_cast<uint8_t>(n);
        user->SetNickname(TextScript::GetInstance()->GetText(key));
        AddUser(std::move(user));
    }
}

void Social::LogInAsDeviceGuest(const char* logName)
{
    const UserDataManager* data = UserDataManager::GetInstance();
    const bool savedGuest = data->GetEmail()[0] != '\0' && data->IsGuest();
    const std::string idText = savedGuest ? std::string(data->GetEmail()) : LocalDateGuestId();
    auto user = std::make_unique<SocialUser>();
    user->m_bGuest = 1;
    user->m_nKind = SocialUser::kOwnUser;
    user->m_bUnmatched = 1;
    user->m_byLevel = 1;
    user->m_llId = std::strtoll(idText.c_str(), nullptr, 10);
    user->SetId(idText.c_str());
    user->SetNickname(kGuestNickname);
    AddUser(std::move(user));
    AddPlaceholderFriends();
    SetLoggedIn(true);
    // The id is a login identifier: it stays out of the log.
    VtDebug_Log("%s : signed in as a guest (%s id)", logName, savedGuest ? "saved" : "new");
}

void Social::SetUserProfileImage(SocialUser* user, const char* folder)
{
    if (!user || !user->m_bImageReady || user->m_pImage)
        return;
    // The file name comes from a downloaded address: it stays inside the folder.
    if (!VtSafePath::IsAcceptable(user->m_szImageFile, false)) {
        VtDebug_Log("Social : refused profile picture name");
        return;
    }
    VtGraphicTexture2D* image = LoadPicture(folder, user->m_szImageFile);
    SocialUser* holder = m_myUser && m_myUser->m_llId == user->m_llId ? m_myUser : nullptr;
    if (!holder)
        holder = FirstWithId(m_friends, user->m_llId);
    if (!holder)
        holder = FirstWithId(m_nonPlayingFriends, user->m_llId);
    if (holder)
        holder->m_pImage = image;
}

VtGraphicTexture2D* Social::LoadPicture(const char* folder, const char* file)
{
    VtGraphicResourceManager2D& textures = VtGraphic2D::GetInstance()->ResourceManager();
    VtGraphicTexture2D* image = textures.Image_Load(folder, file);
    if (image && image->GetWidth() <= 0) {
        // Not a picture: no texture at all rather than an empty one.
        textures.Image_Delete(image);
        image = nullptr;
    }
    return image;
}

SocialUser* Social::GetFriend(int index) const
{
    if (index < 0 || index >= GetFriendCount())
        return nullptr;
    return m_friends[index];
}

SocialUser* Social::GetNonPlayingFriend(int index) const
{
    if (index < 0 || index >= GetNonPlayingFriendCount())
        return nullptr;
    return m_nonPlayingFriends[index];
}

SocialUser* Social::GetThirdListUser(int index) const
{
    if (index < 0 || index >= GetThirdListCount())
        return nullptr;
    return m_thirdList[index];
}

void Social::PushEvent(int code)
{
    m_events.push_back(code);
}

int Social::PopEventCode()
{
    m_currentEvent.store(-1);
    if (m_events.empty())
        return -1;
    const int code = m_events.front();
    m_events.pop_front();
    return code;
}
