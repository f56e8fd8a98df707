#pragma once
// The social layer: the network in use and the player's own user record. For now the
// state before any sign-in on the publisher network.

#include <memory>

struct SocialUser;

class SocialManager {
  public:
    static constexpr int kGree = 4;
    static constexpr int kPublisherPlatform = 5;

    static SocialManager* GetInstance();

    // The player's own record, or null while nobody is signed in.
    SocialUser* GetMyUser() const { return m_myUser.get(); }
    void SetMyUser(std::unique_ptr<SocialUser> user);
    // 1 Kakao, 2 Facebook, 4 Gree, 5 the publisher platform.
    int GetSocialType() const { return m_socialType; }
    void SetSocialType(int type) { m_socialType = type; }
    // Received soul posts ("wSoulPost").
    int GetPostCount() const { return m_postCount; }
    void SetPostCount(int count) { m_postCount = count; }
    // Starts the account afresh on the selected network. In this form there is no sign-in
    // to undo yet, so nothing is reset.
    void ResetAccount() {}
    void ReleaseProfileImages();
    // True while the network's connection-failure alert is open.
    bool UpdateNetworkFailAlert();

  private:
    SocialManager();
    ~SocialManager();

    std::unique_ptr<SocialUser> m_myUser;
    int m_socialType = kPublisherPlatform;
    int m_postCount = 0;
};
