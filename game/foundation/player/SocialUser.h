#pragma once
// A user of the social network: the player's own record or a friend's. Texts keep their
// NUL inside the arrays.

#include <cstdint>
#include <string>

class VtGraphicTexture2D;

struct SocialUser {
    static constexpr int kLongestIdText = 62;
    static constexpr int kLongestNickname = 40;
    static constexpr int kLongestUserKey = 62;
    // Kinds: the own record, friends who play, friends who do not, random users.
    static constexpr int kOwnUser = 0;
    static constexpr int kPlayingFriend = 1;
    static constexpr int kOtherFriend = 2;
    static constexpr int kRandomUser = 3;
    static constexpr int kArmyEntries = 12;

    // One entry of a friend's army deck.
    struct ArmyEntry {
        uint8_t present = 0;
        uint8_t armyId = 0;
        uint8_t level = 0;
    };

    // Keeps at most 62 characters.
    void SetIdText(const char* text);
    // Keeps at most 40 characters.
    void SetNickname(const char* text);
    // Keeps at most 62 characters.
    void SetUserKey(const char* text);

    uint8_t m_bGuest = 0;
    int32_t m_nKind = kOwnUser;
    // The decimal value of the id text; negative for the placeholder friends.
    int64_t m_llId = 0;
    char m_szId[64] = {};
    char m_szNickname[42] = {};
    // Own record only: the publisher account number (the guest id for a guest), sent as "CN".
    char m_szUserKey[64] = {};
    // Own record of the publisher network only: its sign-in token.
    std::string userToken;
    // The profile picture's address; empty without one.
    std::string profileImageUrl;
    // Made from a network's own data and not yet matched by the game server's.
    uint8_t m_bUnmatched = 0;
    uint8_t m_byLevel = 0;
    // The player's grade; below 1 for none.
    int16_t m_shGrade = 0;
    // The game server's sequence number of the user; 0 for someone who does not play.
    int32_t m_nSeq = 0;
    int32_t m_nExp = 0;
    uint8_t m_bCanReceiveSoul = 0;
    // The game server's data for this user arrived.
    uint8_t m_bServerData = 0;
    // Not a friend but a user the game server suggested: no messages go to it.
    uint8_t m_bRandomUser = 0;
    // 1 or 2 for the two placeholder friends.
    uint8_t m_byPlaceholder = 0;
    int16_t m_shPetType = -1; // below 1 for none
    // Ranking scores: the infinite mode's best score and the defence-mode score.
    int32_t m_nInfinityScore = 0;
    // The score the friend rankings show, its attack, skill and time parts and its star
    // multiplier.
    int32_t m_nRankScore = 0;
    int32_t m_nScoreAttack = 0;
    int32_t m_nScoreSkill = 0;
    int32_t m_nScoreTime = 0;
    uint8_t m_byScoreMultiple = 0;
    int32_t defenceScore = 0;
    VtGraphicTexture2D* m_pImage = nullptr; // not owned
    // The picture was downloaded and waits to become the texture.
    bool m_bImageReady = false;
    // Set once the friend's support has been called in a battle.
    uint8_t supportUsed = 0;
    ArmyEntry armyDeck[kArmyEntries] = {};
};
