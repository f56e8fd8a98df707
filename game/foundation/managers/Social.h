#pragma once
// The base of the social networks: the records the network made (the player's own, the
// friends and random users), the logged-in flag, the last result code with its message and
// the queue of social event codes. A network's bridges write these on the main thread,
// between frames under the frame lock; screens read them on the frame thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct SocialUser;
class VtGraphicTexture2D;

class Social {
  public:
    static constexpr double kMessageInterval = 86400.0;

    Social();
    virtual ~Social();
    Social(const Social&) = delete;
    Social& operator=(const Social&) = delete;

    // Sets up the bridges; called again when the network is re-initialised.
    virtual void Initialize() = 0;
    // Starts the sign-in; the outcome arrives later as event codes.
    virtual void LogIn() = 0;
    // Builds the own record as a guest identity at once.
    virtual void LogInAsGuest() = 0;
    virtual bool IsLogin() = 0;
    // The device's previous guest id, 0 when none.
    virtual int64_t GetOldGuestId() = 0;
    virtual void LogOut() = 0;
    // Signs out for an account withdrawal.
    virtual void Unregister() = 0;
    // An opened address meant for the network's package.
    virtual bool HandleOpenUrl(const char* /*url*/) { return false; }
    // Turns a bridge event code into social event codes, the result code and its message.
    virtual void TranslateEvent(int /*event*/) {}
    // An event of the network's bridge (its code, the bridge's value and data); a network
    // without a bridge has none.
    virtual void OnBridgeEvent(int /*event*/, int /*value*/, void* /*data*/) {}
    virtual void LoadMessageHistory() = 0;
    // Sends a social message of the kind to the user (extra: -1 or a kind's own value); a
    // network without a message service notes the attempt in the log (never the text) and
    // answers false.
    virtual bool SendMessage(int kind, const SocialUser& user, const std::string& text, int extra);
    // The kind's interval for that user is over.
    virtual bool CanSendMessage(const SocialUser& /*user*/, int /*kind*/) { return true; }
    virtual bool IsMessageBlocked(const SocialUser& /*user*/) { return false; }
    virtual bool IsSupportedDevice(const SocialUser& /*user*/) { return true; }
    // Wall-clock seconds of the last message of the kind to the user, 0 when none.
    virtual double GetLastMessageTime(const SocialUser& /*user*/, int /*kind*/) { return 0.0; }
    // Tells the network of a purchase (currency kind, price in the currency unit, count);
    // no network here keeps a record of it.
    virtual void ReportPurchase(int /*kind*/, double /*amount*/, int /*count*/) {}
    virtual double GetMessageInterval() { return kMessageInterval; }
    // The network's lobby menu action.
    virtual void OnMenuButton() {}
    // True while the network's failure alert is open, or when its OK just restarted the game;
    // only the publisher platform has one.
    virtual bool UpdateNetworkFailAlert() { return false; }
    // Loads a ready, not yet loaded picture of the user from the folder (the picture cache)
    // onto the listed record with the user's id: the own record, else the first friend,
    // else the first friend who does not play; with no such record it is kept nowhere.
    virtual void SetUserProfileImage(SocialUser* user, const char* folder);
    // The picture in `folder`, or nothing when the file is missing or no image.
    static VtGraphicTexture2D* LoadPicture(const char* folder, const char* file);

    // Takes ownership. Kind 0 becomes the own record; kinds 1 and 3 join the friend list,
    // kind 2 the list of friends who do not play.
    void AddUser(std::unique_ptr<SocialUser> user);
    // A record whose id is already listed only marks that one unmatched.
    void AddOrMergeUser(std::unique_ptr<SocialUser> user);
    // Deleting a record also empties the manager's selected-friend slots that held it.
    void RemoveUsersOfKind(int kind);
    // Removes the friends, the other friends and the random users.
    void ClearFriendLists();
    void DeleteAllUsers();
    // The two placeholder friends (ids -1 and -2), so the friend list never starts empty.
    void AddPlaceholderFriends();

    SocialUser* GetMyUser() const { return m_myUser; }
    int GetFriendCount() const { return static_cast<int>(m_friends.size()); }
    // Getters answer null outside their list.
    SocialUser* GetFriend(int index) const;
    int GetNonPlayingFriendCount() const { return static_cast<int>(m_nonPlayingFriends.size()); }
    SocialUser* GetNonPlayingFriend(int index) const;
    // A list no network fills yet.
    int GetThirdListCount() const { return static_cast<int>(m_thirdList.size()); }
    SocialUser* GetThirdListUser(int index) const;

    // The last result code, -1 when none; taking it clears it.
    int TakeResultCode() { return m_resultCode.exchange(-1); }
    const std::string& GetResultMessage() const { return m_resultMessage; }
    void PushEvent(int code);
    // The oldest event code, -1 when none; the current event is cleared either way.
    int PopEventCode();
    // The single current event code of networks that keep one, -1 when none.
    int GetCurrentEvent() const { return m_currentEvent.load(); }
    void SetCurrentEvent(int code) { m_currentEvent.store(code); }
    bool IsLoggingIn() const { return m_loggingIn.load(); }
    void SetLoggingIn(bool loggingIn) { m_loggingIn.store(loggingIn); }

    bool IsLoggedIn() const { return m_loggedIn.load(); }
    void SetLoggedIn(bool loggedIn) { m_loggedIn.store(loggedIn); }

  protected:
    // Message kinds up to this one go out as Facebook requests to the friend.
    static constexpr int kLastRequestKind = 9;

    // The own record as a guest of this device, nickname "GUEST": its id is the e-mail
    // text of a guest account (which keeps its guest id there), else one made of the local
    // date and time. The placeholder friends follow and the network counts as signed in.
    // `logName` names the network in the log line, which leaves the id out.
    void LogInAsDeviceGuest(const char* logName);
    void SetResultCode(int code) { m_resultCode.store(code); }
    void SetResultMessage(const std::string& message) { m_resultMessage = message; }

  private:
    std::vector<std::unique_ptr<SocialUser>> m_users;
    SocialUser* m_myUser = nullptr;
    std::vector<SocialUser*> m_friends;
    std::vector<SocialUser*> m_nonPlayingFriends;
    std::vector<SocialUser*> m_thirdList;
    std::atomic<int> m_resultCode{-1};
    std::atomic<int> m_currentEvent{-1};
    std::atomic<bool> m_loggedIn{false};
    std::atomic<bool> m_loggingIn{false};
    std::string m_resultMessage;
    std::deque<int> m_events;
};
