#pragma once
// Turns friends' profile pictures, image files named by user id in "fbprofile/" of the
// save folder, into textures of the renderer's texture cache (so one id shares one
// texture). Ids that are not a single plain file name are refused. Frame thread only.

#include <vector>

struct SocialUser;
class VtFacebookFriend;
class VtGraphicTexture2D;

class FacebookPictureCache {
  public:
    // One Facebook friend's picture: the friend's record and the texture (null until loaded).
    struct Entry {
        const VtFacebookFriend* friendRecord = nullptr;
        VtGraphicTexture2D* texture = nullptr;
    };

    // Created on first use, never destroyed.
    static FacebookPictureCache* GetInstance();
    FacebookPictureCache(const FacebookPictureCache&) = delete;
    FacebookPictureCache& operator=(const FacebookPictureCache&) = delete;

    // Stores the user's picture texture; false for a null user, a refused id or a picture
    // that is missing or unreadable (the texture stays as it was).
    bool LoadPicture(SocialUser* user);
    // Deletes the textures of the kept users and clears every pointer to them.
    void ReleaseAll();
    // Nothing keeps a loaded flag or per-name state here.
    void ClearLoadedFlag() {}
    void Unload(const char*) {}

  private:
    FacebookPictureCache() = default;

    std::vector<SocialUser*> m_users;
};
