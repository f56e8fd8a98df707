#pragma once
// The ground of the scoring and automatic-pass tests: a fresh player record with the minimum
// game tables (the hero's attack grows by 2 and 3 per level, critical chance 40) at player
// level 4, so the hero's mean attack is (13 + 22) / 2 = 17.

#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/player/OwnedItemBuilder.h"
#include "tests/support/player/PlayerFixtures.h"

namespace itemscoring {

constexpr int kPlayerLevel = 4;
constexpr int kHero = 30;
// The item kinds of an army unit's weapon and armour.
constexpr int kArmyWeapon = 5;
constexpr int kArmyArmour = 6;

class ItemScoringTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        UserDataManager::Initialize();
        testsupport::InstallMinimumGameData();
        items.PlayerLevel(kPlayerLevel);
    }

    static ItemData* Item(int32_t seq) { return UserDataManager::GetInstance()->FindItemBySeq(seq); }
    static CharacterProperty* Character(int id) { return GameDataTable::GetInstance()->FindCharacter(id); }
    // The item number in a character's slot; -1 when empty.
    static int32_t Worn(int id, int slot)
    {
        const ItemData* item = Character(id)->equipment[slot];
        return item ? item->databaseSequenceNumber : -1;
    }

    testsupport::OwnedItemBuilder items;
};

} // namespace itemscoring
