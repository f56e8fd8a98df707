#pragma once
// A user of the social network: the player's own record or a friend's. Texts keep their
// NUL inside the arrays.

#include <cstdint>
#include <string>

class VtGraphicTexture2D;

struct SocialUser {
    static constexpr int kLongestId = 62;
    static constexpr int kLongestNickname = 40;
    static constexpr int kLongestUserKey = 62;
    static constexpr int kLongestImageFile = 62;
    static constexpr int kArmyEntries = 12;
    // Kinds: the own record, friends who play, friends who do not, random users.
    static constexpr int kOwnUser = 0;
    static constexpr int kPlayingFriend = 1;
    static constexpr int kOtherFriend = 2;
    static constexpr int kRandomUser = 3;

    // One army unit as the friend lists show it.
    struct ArmyEntry {
        uint8_t used = 0;
        uint8_t unitIndex = 0; // 0-11
        uint8_t level = 0;
        int32_t power = 0;
    };

    // Keeps at most 62 characters.
    void SetId(const char* text);
    // Keeps at most 40 characters.
    void SetNickname(const char* text);
    // Keeps at most 62 characters.
    void SetUserKey(const char* text);
    // Keeps at most 62 characters.
    void SetImageFile(const char* text);
    // Keeps the picture's address and its file name (the part after the last "/"); a
    // missing address or one whose extension is "gif" or "GIF" leaves the record without
    // a picture.
    void SetPicture(const char* url);

    uint8_t m_bGuest = 0;
    int32_t m_nKind = kOwnUser;
    // The decimal value of the id text; negative for the placeholder friends.
    int64_t m_llId = 0;
    // The picture lookup was done once.
    uint8_t m_bImageRequested = 0;
    // The picture was downloaded (or there is nothing to fetch) and waits to become the texture.
    bool m_bImageReady = false;
    char m_szId[64] = {};
    char m_szNickname[42] = {};
    // The picture's file name: the part of its address after the last "/".
    char m_szImageFile[64] = {};
    // Own record only: the publisher account number (the guest id for a guest), sent as "CN".
    char m_szUserKey[64] = {};
    // The profile picture's address; empty without one.
    std::string m_pszImageUrl;
    VtGraphicTexture2D* m_pImage = nullptr; // not owned
    // The network bridge's own record of this user; not owned.
    void* m_pNetworkUser = nullptr;
    // Own record of the publisher network only: its sign-in token (a copy).
    std::string m_pszUserToken;
    // Made from a network's own data and not yet matched by the game server's.
    uint8_t m_bUnmatched = 0;
    // The game server's sequence number of the user; 0 for someone who does not play.
    int32_t m_nSeq = 0;
    int32_t m_nExp = 0;
    int16_t m_shPetType = -1; // below 1 for none
    uint8_t m_byLevel = 0;
    ArmyEntry m_army[kArmyEntries];
    // 1 or 2 for the two placeholder friends.
    uint8_t m_byPlaceholder = 0;
    // The friend supported a battle; the selected-friend slots drop such a friend.
    uint8_t m_bSupportUsed = 0;
    // Friend battles against this user.
    int32_t m_nWin = 0;
    int32_t m_nLose = 0;
    uint8_t m_bCanReceiveSoul = 0;
    // The game server's data for this user arrived.
    uint8_t m_bServerData = 0;
    uint8_t m_byRestUser = 0;
    // The player's grade; below 1 for none.
    int16_t m_shGrade = 0;
    // The infinite mode's best score: its star multiplier and its attack, skill and time parts.
    uint8_t m_byScoreMultiple = 0;
    int32_t m_nScoreAttack = 0;
    int32_t m_nScoreSkill = 0;
    int32_t m_nScoreTime = 0;
    int32_t m_nInfinityScore = 0;
    // The score the ranking lists show (the defence score in defence mode).
    int32_t m_nRankScore = 0;
    // Not a friend but a user the game server suggested: no messages go to it.
    uint8_t m_bRandomUser = 0;
    // The rank detail's figures, once fetched.
    bool detailLoaded = false;
    int8_t detailWorld = 0;
    // The stage plus 20 times the difficulty.
    int8_t detailStage = 0;
    int8_t detailStars = 0;
};
