#pragma once
// Writes "_rx_data.sav" bytes from named fields, following the save's byte tables on its
// own: little-endian, unpadded. Fields default to 0, counts follow the lists given, and
// the check value is the wrapping sum of the seven leading values unless switched off.
// Corruptions: int32 patches applied after the check value was computed, a count written
// in place of a list's size, and truncation at a byte offset.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class PlayerSaveWriter {
  public:
    enum class Count { Upgrades, Army, Skills, Pets, Kinds, Results };

    struct Army {
        uint8_t unitIndex = 0, deckPosition = 0, spare = 0, weaponLowByte = 0, owned = 0;
        int32_t level = 0, awakeLevel = 0;
    };
    struct Skill {
        uint8_t skillIndex = 0, deckPosition = 0, spare = 0, levelLowByte = 0, owned = 0;
        int32_t count = 0;
    };
    struct Pet {
        uint8_t type = 0, level = 0;
        int32_t exp = 0;
    };
    struct Item {
        int32_t seq = 0, kind = 0;
        int16_t index = 0;
        int32_t grade = 0, upgradeCount = 0, upgradeValue = 0;
        uint8_t option1Type = 0, option2Type = 0;
        int16_t option1Value = 0, option2Value = 0;
    };
    struct Result {
        uint8_t clear = 0, world = 0, stage = 0, stars = 0;
        int32_t exp = 0, blue = 0, playTime = 0, stageScore = 0, attack = 0, skill = 0, time = 0;
    };
    struct Date {
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
        double second = 0.0;
    };

    PlayerSaveWriter();

    int32_t blue = 0, leaf = 0, heroLevel = 0, exp = 0, soul = 0, bonusSoul = 0, maxSoul = 0;
    double chargeInterval = 0.0, nextChargeTime = 0.0;
    Date date;
    uint8_t deckCount = 0;
    int32_t pageCapacity = 0, bossPetBits = 0;
    std::vector<int32_t> upgrades;
    int16_t selectedPetType = -1;
    uint8_t miniGamePlays = 0;
    std::vector<Army> army;    // 12 entries
    std::vector<Skill> skills; // 11 entries
    std::vector<Pet> pets;
    std::vector<std::vector<Item>> items; // 7 empty kinds
    std::vector<Result> results;

    bool computeCheck = true;
    int32_t checkValue = 0; // used when computeCheck is off
    std::map<int, int32_t> patchesAfterCheck;
    std::map<Count, int32_t> countOverrides;
    int truncateAt = -1;

    std::string Bytes() const;
    // "<saveFolder>/rxdata/<userId>_rx_data.sav"
    static std::string PathFor(const std::string& saveFolder, const std::string& userId);
    void WriteTo(const std::string& path) const;

  private:
    int32_t CountOf(Count which, size_t size) const;
};

} // namespace testsupport
