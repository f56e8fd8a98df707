/*
 * Loads a social user's profile picture into the shared texture cache and, on release, deletes
 * each texture once even when several kept users point to it.
 */
#include "game/foundation/resources/FacebookPictureCache.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/files/VtSafePath.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"

#include <string>

namespace {

const char kPictureFolder[] = "fbprofile";

} // namespace

FacebookPictureCache* FacebookPictureCache::GetInstance()
{
    static FacebookPictureCache* instance = new FacebookPictureCache();
    return instance;
}

bool FacebookPictureCache::LoadPicture(SocialUser* user)
{
    if (!user)
        return false;
    const std::string saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    std::string path;
    // Join serves as the check on the id, before the id becomes part of a file name; the joined
    // path itself is not used further.
    if (!VtSafePath::Join((saveFolder + "/" + kPictureFolder).c_str(), user->m_szId, false, &path))
        return false;
    const std::string name = std::string(kPictureFolder) + "/" + user->m_szId;
    VtGraphicTexture2D* texture =
        VtGraphic2D::GetInstance()->ResourceManager().Image_Load(saveFolder.c_str(), name.c_str());
    if (!texture)
        return false;
    user->m_pImage = texture;
    return true;
}

void FacebookPictureCache::ReleaseAll()
{
    VtGraphicResourceManager2D& textures = VtGraphic2D::GetInstance()->ResourceManager();
    for (SocialUser* user : m_users) {
        VtGraphicTexture2D* texture = user->m_pImage;
        if (!texture)
            continue;
        textures.Image_Delete(texture);
        // Clears the pointer in every user sharing the texture, this one included. With two users
        // on one texture, the outer loop then finds null at the second and does not delete it
        // twice.
        for (SocialUser* other : m_users)
            if (other->m_pImage == texture)
                other->m_pImage = nullptr;
    }
}
