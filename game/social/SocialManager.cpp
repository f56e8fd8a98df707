/*
 * Keeps one manager for the whole run, created on first use and never deleted, and takes over
 * ownership of the player's own record.
 */
#include "game/social/SocialManager.h"

#include "game/foundation/player/SocialUser.h"

SocialManager* SocialManager::GetInstance()
{
    static SocialManager* instance = new SocialManager();
    return instance;
}

SocialManager::SocialManager() = default;
SocialManager::~SocialManager() = default;

void SocialManager::SetMyUser(std::unique_ptr<SocialUser> user)
{
    m_myUser = std::move(user);
}

void SocialManager::ReleaseProfileImages() {}

bool SocialManager::UpdateNetworkFailAlert()
{
    return false;
}
