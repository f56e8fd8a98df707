#pragma once
// What the battle simulator prints: one JSON object with fixed keys in a fixed order, the
// play time and positions to 3 decimals, so the same run prints the same bytes.

#include <array>
#include <map>
#include <string>
#include <vector>

struct BattleSimReport {
    static constexpr int kSkillCount = 11;
    static constexpr int kLayers = 4;

    int world = 0;
    int stage = 0;
    long long seed = 0;
    std::string server;
    long long frames = 0;
    // The game scene shown at the end.
    int scene = 0;

    struct Battle {
        int phase = 0;
        int cleared = 0;
        double playTime = 0.0;
        int exp = 0;
        int petExp = 0;
        int blue = 0;
        int damageScore = 0;
        int skillScore = 0;
        int objectScore = 0;
        std::array<int, kSkillCount> skillUses{};
        int incomingItems = 0;
        // Enemies brought to 0 hit points, by enemy id.
        std::map<int, int> kills;
        // Army units summoned, and map triggers or infinity waves fired.
        int summons = 0;
        int waves = 0;
    } battle;

    struct Player {
        int soul = 0;
        int bonusSoul = 0;
        int leaf = 0;
        int blue = 0;
        int level = 0;
    } player;

    // The result scene after its last frame, when the run reached it.
    bool hasResult = false;
    struct Result {
        int presentState = 0;
        int flowStep = 0;
        int stars = 0;
        int stageScore = 0;
        int scoreAttack = 0;
        int scoreSkill = 0;
        int scoreTime = 0;
        // Settled on the device.
        bool local = false;
        bool indicatorOpen = false;
        int pendingResults = 0;
        int rewardEntries = 0;
        // The scene index the result scene changed to, -1 while it has not.
        int leftTo = -1;
        // Item entries settled: kept and sold.
        int kept = 0;
        int sold = 0;
    } result;

    // Units per layer at the battle's last frame.
    std::array<int, kLayers> units{};
    // The hero at the battle's last frame, when there was one.
    bool hasHero = false;
    double heroX = 0.0;
    int heroHp = 0;

    // The game-server scripts in the order they arrived.
    std::vector<std::string> requests;
    int samples = 0;
    std::string traceHash;

    std::string ToJson() const;
};
