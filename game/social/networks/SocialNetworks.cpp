/*
 * Maps a social type number to a newly created network object and hands that mapping to
 * SocialManager as a function pointer. Register has to run before the manager can build networks
 * through it.
 */
#include "game/social/networks/SocialNetworks.h"

#include "game/foundation/managers/SocialManager.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/social/networks/SocialFacebook.h"
#include "game/social/networks/SocialGree.h"
#include "game/social/networks/SocialKakao.h"

std::unique_ptr<Social> SocialNetworks::Build(int type)
{
    switch (type) {
    case SocialManager::kFacebook:
        return std::make_unique<SocialFacebook>();
    case SocialManager::kKakao:
        return std::make_unique<SocialKakao>();
    case SocialManager::kGree:
        return std::make_unique<SocialGree>();
    case SocialManager::kPublisherPlatform:
        return std::make_unique<SocialCorvaneS>();
    default:
        // Callers have to test for null before they use the result.
        return nullptr;
    }
}

void SocialNetworks::Register()
{
    SocialManager::SetNetworkBuilder(&SocialNetworks::Build);
}
