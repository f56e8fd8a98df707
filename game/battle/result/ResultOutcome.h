#pragma once
// What the battle produced and what the settlement made of it: read by the result scene
// and its pages. The scene owns it; the pages share it through a reference.

class StageRecord;

struct ResultOutcome {
    // Worlds from this one on are versus worlds.
    static constexpr int kVersusWorld = 100;
    // The special modes (versus, defence) play worlds from this one on; only the worlds below
    // tell stories.
    static constexpr int kFirstSpecialWorld = 100;

    const StageRecord* stageRecord = nullptr;
    int world = 0;
    int stage = 0;
    bool cleared = false;
    bool withFriends = false;
    int retrySoulCost = 0;
    int scoreAttack = 0;
    int scoreSkill = 0;
    int scoreTime = 0;
    int scoreBase = 0;
    double defenceHpPercent = 0.0;
    // Set by the settlement.
    int stars = 0;
    int stageScore = 0;
    int clearCount = 0;
    // The bonus leaf earned, whether its star is still to be shown, and the leaf total after it.
    int bonusLeaf = 0;
    bool bonusLeafPending = false;
    int leafAfterBonus = 0;
    // The result was settled on the device.
    bool settledLocally = false;
    // Set by the upload: a support friend's soul was asked for.
    bool supportUsed = false;
};
