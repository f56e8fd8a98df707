#pragma once
// The way every screen reaches the social layer: it creates the one network the game uses
// (the publisher platform's) on first use and forwards to it; each forwarder answers its
// default when there is no network. It also keeps the guest-start flag, which lets the
// start-up scene ask the game server for the player's data.

#include "game/social/OwnRankingEntry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class Social;
struct SocialUser;

class SocialManager {
  public:
    static constexpr int kGree = 4;
    static constexpr int kPublisherPlatform = 5;
    // The game scene an account reset restarts at.
    static constexpr int kFirstGameScene = 1;
    static constexpr int kMessageInterval = 86400;

    static SocialManager* GetInstance();

    // 1 Kakao, 2 Facebook, 4 Gree, 5 the publisher platform.
    int GetSocialType() const { return m_socialType; }
    void SetSocialType(int type) { m_socialType = type; }
    Social* GetNetwork() const { return m_network.get(); }

    // The player's own record, or null while nobody is signed in.
    SocialUser* GetMyUser() const;
    // Replaces the own record (null removes it).
    void SetMyUser(std::unique_ptr<SocialUser> user);
    void ReleaseProfileImages();
    // True while the network's connection-failure alert is open.
    bool UpdateNetworkFailAlert();

    // False without a network.
    bool LogIn();
    bool LogInAsGuest();
    bool IsLogin() const;
    bool IsLoggedIn() const;
    void SetLoggedIn(bool loggedIn);
    // The network's last result code, -1 when none; taking it clears it.
    int TakeResultCode();
    int64_t GetOldGuestId() const;
    void Unregister();
    void LoadMessageHistory();
    void ReportPurchase(int kind, float price, int count);
    void ClearFriendLists();
    // Deletes the social popup's list entries; none are kept yet.
    void ClearRecords() {}
    // A user already listed under the same id is marked instead.
    void AddOrMergeUser(std::unique_ptr<SocialUser> user);
    // The friend list, two placeholder friends included.
    int GetFriendCount() const;
    SocialUser* GetFriend(int index) const;
    // False without a network, for no user, the placeholder friends and random users.
    bool CanSendMessage(const SocialUser* user, int kind) const;
    // Hands a message of the kind to the network; false when it was not sent.
    bool SendMessage(int kind, const SocialUser* user, const std::string& text);
    // The friend chosen to support the battle in slot 0 or 1; null outside them.
    SocialUser* GetSelectedFriend(int slot) const { return slot == 0 || slot == 1 ? m_selectedFriends[slot] : nullptr; }
    // Another slot than 0 or 1 changes nothing; null empties the slot. Not owned.
    void SetSelectedFriend(int slot, SocialUser* user);
    // The player's own defence-ranking figures.
    OwnRankingEntry* GetOwnRankingEntry() { return &m_ownRankingEntry; }
    // Forgets the support friends the last battle used; a friend left only in the second slot
    // moves to the first.
    void DropUsedSupportFriends();
    // The network's oldest event code, -1 when none (or without a network).
    int PopEventCode();
    // Seconds between two messages to the same friend, and the cooldown of a friend's support.
    static int GetMessageInterval() { return kMessageInterval; }
    // Not below 0.
    void SetPostCount(int count) { m_postCount = count < 0 ? 0 : count; }
    int GetPostCount() const { return m_postCount; }
    // Starts the account afresh: the own record goes and the game restarts at its first game
    // scene. In this form nothing else of the account is reset yet.
    void ResetAccount();
    // Posts a message of that kind with a value to the user through the network. In this
    // form nothing is sent and false is returned.
    bool SendMessageWithValue(int /*kind*/, SocialUser* /*user*/, const char* /*text*/, int /*value*/) { return false; }
    // Logs out of the selected network and restarts the game. In this form nothing happens yet.
    void LogOut() {}
    // Profile pictures: downloads start for the player (and the friends), each user's picture
    // is queued once, the queue advances every frame and a downloaded picture becomes the
    // user's texture. In this form nothing is queued or loaded.
    void StartProfileImageDownload(bool /*includeFriends*/) {}
    void ClearDownloadBusy() {}
    void RequestProfileImage(SocialUser* /*user*/) {}
    void UpdateProfileImageDownload() {}
    void LoadProfileImage(SocialUser* /*user*/) {}

    // Set by the start screen's guest button and by the network once the player's profile
    // arrived; the start-up scene asks for the player's data only while it is set.
    bool IsLoginReady() const { return m_loginReady.load(); }
    void SetLoginReady(bool ready) { m_loginReady.store(ready); }

    // The Kakao network's request for the start-up scene's wait indicator; taking it clears
    // it. No Kakao network exists here, so it stays clear.
    bool TakeIndicatorRequest() { return m_indicatorRequest.exchange(false); }

  private:
    SocialManager();
    ~SocialManager();

    std::atomic<bool> m_loginReady{false};
    std::atomic<bool> m_indicatorRequest{false};
    std::unique_ptr<Social> m_network;
    int m_postCount = 0;
    int m_socialType = kPublisherPlatform;
    SocialUser* m_selectedFriends[2] = {};
    OwnRankingEntry m_ownRankingEntry;
};
