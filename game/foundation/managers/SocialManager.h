#pragma once
// The way every screen reaches the social layer: it creates the one network the game uses
// (the publisher platform's) on first use and forwards to it; each forwarder answers its
// default when there is no network. It keeps the friends picked for the next battle, the
// post count and the social hub's cached rows, runs the account actions that restart the
// game (log-out, account reset) and the login-ready flag that lets the start-up scene ask
// the game server for the player's data.

#include "game/foundation/records/DefenceSkipOption.h"
#include "game/foundation/records/OwnRankingEntry.h"
#include "game/foundation/records/ProfileImageTarget.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Social;
struct SocialRow;
class VtGraphicTexture2D;
struct ProfileImageJob;
class ProfileImageTransfer;
struct SocialUser;

// Builds the network of a social type, null for none; the game hands it over at start-up
// (`SocialNetworks::Register`).
typedef std::unique_ptr<Social> (*SocialNetworkBuilder)(int type);

class SocialManager {
  public:
    static constexpr int kKakao = 1;
    static constexpr int kFacebook = 2;
    static constexpr int kGree = 4;
    static constexpr int kPublisherPlatform = 5;
    static constexpr int kStepBuyEntries = 10;
    using StepBuyEntries = std::array<DefenceSkipOption, kStepBuyEntries>;

    static SocialManager* GetInstance();

    // 1 Kakao, 2 Facebook, 3 none, 4 Gree, 5 the publisher platform.
    int GetSocialType() const { return m_socialType; }
    // Stores the type; the first call that names a network creates it (GetInstance always
    // names the publisher platform's). Initialises the network, new or earlier, and answers
    // whether there is one. A later call never replaces the network.
    bool SetSocialType(int type);
    // The next GetInstance initialises the network again (after a platform failure).
    static void SetReinitialize(bool reinitialize);
    // Once the manager was made: deletes the network with every record, the cached rows and
    // the picture jobs, and stops the picture worker's transfers; the next GetInstance
    // creates and initialises a network as the first one did.
    static void Restart();
    Social* GetNetwork() const { return m_network.get(); }

    // The player's own record, or null while nobody is signed in.
    SocialUser* GetMyUser() const;
    void ReleaseProfileImages();
    // True while the platform-failure alert is open, or when its OK just restarted the
    // game; the caller then ends its step for the frame.
    bool UpdateNetworkFailAlert();

    // False without a network.
    bool LogIn();
    bool LogInAsGuest();
    bool IsLogin() const;
    bool IsLoggedIn() const;
    void SetLoggedIn(bool loggedIn);
    // The network's last result code, -1 when none; taking it clears it.
    int TakeResultCode();
    // The text that goes with the last failure; null without a network.
    const char* GetResultMessage() const;
    void DeleteAllUsers();
    void OnMenuButton();
    int64_t GetOldGuestId() const;
    void Unregister();
    void LoadMessageHistory();
    void ReportPurchase(int kind, float price, int count);
    void ClearFriendLists();
    // The social hub's cached rows of the last defence ranking, owned here.
    std::vector<std::unique_ptr<SocialRow>>& GetRecords() { return m_listEntries; }
    int GetRecordCount() const { return static_cast<int>(m_listEntries.size()); }
    // Deletes the cached rows.
    void ClearRecords();
    // The saved copy of the defence step purchases that go with the cached rows.
    StepBuyEntries& GetStepBuyEntries() { return m_stepBuyEntries; }
    // A user already listed under the same id is marked instead.
    void AddOrMergeUser(std::unique_ptr<SocialUser> user);
    // The friend list, two placeholder friends included.
    int GetFriendCount() const;
    SocialUser* GetFriend(int index) const;
    // The listed friend with the game server's `seq`, or null.
    SocialUser* FindFriendBySeq(int32_t seq) const;
    // Friends who do not play (the invitation list).
    int GetNonPlayingFriendCount() const;
    SocialUser* GetNonPlayingFriend(int index) const;
    int GetThirdListCount() const;
    SocialUser* GetThirdListUser(int index) const;
    // False without a network, for no user, the placeholder friends and random users;
    // otherwise the network's interval check.
    bool CanSendMessage(const SocialUser* user, int kind) const;
    // False without a network or for no user.
    bool IsMessageBlocked(const SocialUser* user) const;
    bool IsSupportedDevice(const SocialUser* user) const;
    // 0 without a network or for no user.
    double GetLastMessageTime(const SocialUser* user, int kind) const;
    double GetMessageInterval() const;
    // Hands a message of the kind to the network (extra: -1 or the kind's own value); false
    // when it was not sent. A random user gets nothing: the player is told so.
    bool SendMessage(int kind, const SocialUser* user, const std::string& text, int extra = -1);
    // The friend chosen to support the battle in slot 0 or 1; null outside them.
    SocialUser* GetSelectedFriend(int slot) const { return slot == 0 || slot == 1 ? m_selectedFriends[slot] : nullptr; }
    // Another slot than 0 or 1 changes nothing; null empties the slot. Not owned. The
    // friend's support-used mark is cleared.
    void SetSelectedFriend(int slot, SocialUser* user);
    // Empties the slots of friends marked support-used, then moves slot 1 into an empty slot 0.
    void RefreshSelectedFriends();
    // Once the manager was made: empties every slot holding the record, which a network is
    // deleting, and drops the cached ranking rows that show it. Never makes the manager.
    static void ForgetUser(const SocialUser* user);
    // The player's own defence-ranking figures.
    OwnRankingEntry* GetOwnRankingEntry() { return &m_ownRankingEntry; }
    // The network's oldest event code, -1 when none (or without a network).
    int PopEventCode();
    // Not below 0.
    void SetPostCount(int count) { m_postCount = count < 0 ? 0 : count; }
    int GetPostCount() const { return m_postCount; }
    // Starts the account afresh on this device and restarts the game at its first scene;
    // the own record stays.
    void ResetAccount();
    // Signs out of the network, forgets the local player data and every record, and
    // restarts the game at its first scene.
    void LogOut();
    // Profile pictures, kept as files in "proflieimage/" of the save folder: each user's
    // picture is queued once, the queue advances every frame (at most five transfers, 20 s
    // each) and a cached picture becomes the user's texture when a screen loads it.
    // Creates the picture folder; without a signed-in network nothing happens. With true,
    // a worker thread fetches the pictures the player and the friends still miss, one
    // after the other; the pictures it cached become ready in the next
    // UpdateProfileImageDownload. Clearing the busy flag stops it after the current user.
    void StartProfileImageDownload(bool startWorker);
    void ClearDownloadBusy() { m_bDownloadRunning.store(false); }
    bool IsDownloadRunning() const { return m_bDownloadRunning.load(); }
    // True from the worker's start until it has ended, lingering included; no second one
    // starts meanwhile.
    bool IsProfileImageWorkerAlive() const { return m_workerAlive.load(); }
    void RequestProfileImage(SocialUser* user);
    void UpdateProfileImageDownload();
    // A cached file that gives no texture is deleted, so a later request fetches it again.
    void LoadProfileImage(SocialUser* user);
    static bool IsFileMissing(const char* path);
    // The picture folder's path, ending in "/".
    static std::string GetProfileImageFolder();
    // The cached picture's texture; null (and nothing kept) when the file gives no image.
    static VtGraphicTexture2D* LoadCachedProfileImage(const std::string& fileName);
    // Clears every record's pointer to the texture (which is being deleted).
    void ForgetProfileImage(const VtGraphicTexture2D* texture);
    // Drops the queued pictures, cancelling their transfers, and the worker's pictures not
    // yet applied.
    void ClearProfileImageJobs();
    int GetProfileImageJobCount() const { return static_cast<int>(m_imageJobs.size()); }
    const ProfileImageJob* GetProfileImageJob(int index) const { return m_imageJobs[index].get(); }

    // Set by the start screen's guest button and by the network once the player's profile
    // arrived; the start-up scene asks for the player's data only while it is set.
    bool IsLoginReady() const { return m_loginReady.load(); }
    void SetLoginReady(bool ready) { m_loginReady.store(ready); }

    static void SetNetworkBuilder(SocialNetworkBuilder builder) { s_networkBuilder = builder; }

  private:
    SocialManager();
    ~SocialManager();

    // Null for type 3 (none) and unknown types.
    static std::unique_ptr<Social> CreateNetwork(int type);
    void Forget();

    // Stops the sounds and frees the cached sprite pack before a restart.
    static void StopForRestart();
    static void RestartAtFirstScene();

    std::atomic<bool> m_loginReady{false};
    std::unique_ptr<Social> m_network;
    static SocialNetworkBuilder s_networkBuilder;
    int m_postCount = 0;
    int m_socialType = 0;
    SocialUser* m_selectedFriends[2] = {};
    OwnRankingEntry m_ownRankingEntry;
    std::vector<std::unique_ptr<SocialRow>> m_listEntries;
    StepBuyEntries m_stepBuyEntries{};

    // Profile pictures.
    SocialUser* FindUserById(const std::string& id) const;
    // The own record, then the friends, then the friends who do not play.
    std::vector<SocialUser*> PictureUsers() const;
    std::vector<ProfileImageTarget> PicturesToFetch();
    void ProfileImageWorker(std::string saveFolder, std::vector<ProfileImageTarget> targets);
    void DownloadUserImage(ProfileImageTransfer& transfer, const std::string& saveFolder,
                           const ProfileImageTarget& target);
    void ApplyReadyPictures();
    void FinishImageJob(ProfileImageJob* job, double now);
    void StartImageJob(ProfileImageJob* job, double now);
    std::atomic<bool> m_bDownloadRunning{false};
    std::vector<std::unique_ptr<ProfileImageJob>> m_imageJobs;
    std::atomic<bool> m_workerAlive{false};
    // Pictures the worker cached, applied to the records on the frame thread.
    std::mutex m_readyLock;
    std::vector<ProfileImageTarget> m_readyPictures;
};
