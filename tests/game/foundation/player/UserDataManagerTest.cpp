/*
 * Tests the rules of the player data in memory: identity texts, the byte layout of the world
 * events, currencies, soul charging and the level calculation. Most setters store a live value in
 * PlayerValues and a copy in the profile block, so the tests read both. There is no fixture:
 * several tests expect untouched player data, such as empty clear bits or no level table, and
 * would fail on state left by another test. Level tests install the table before they set exp,
 * because the level is worked out at that moment.
 */
#include "game/foundation/player/UserDataManager.h"

#include "game/foundation/GameAccessors.h"
#include "tests/game/foundation/player/ProfileAccess.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/player/PlayerFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Live values, as opposed to the copies that Profile() returns.
PlayerValues* Values()
{
    return Player()->GetPlayerValues();
}
// The level is the number of thresholds at or below the exp, so entry n is where level n + 1
// begins. Exp 150 passes 0, 0 and 100 and gives level 3; the two zeros make level 2 the lowest.
const std::vector<int32_t> kThresholds = {0, 0, 100, 250, 500};

} // namespace

TEST(UserDataIdentity, UserSeqRoundTripsBitForBit)
{
    // Includes patterns with the sign bit set and some, such as 0x7f80a1b2, that would be a NaN if
    // the bits were taken for a float. The number must come back without passing through a
    // conversion that changes them.
    const uint32_t values[] = {0x01020304u, 0x7f80a1b2u, 0x89abcdefu, 0xffffffffu, 0x80000000u, 0u};
    for (uint32_t value : values) {
        Player()->SetUserSeq(static_cast<int32_t>(value));
        EXPECT_EQ(static_cast<uint32_t>(Player()->GetUserSeq()), value) << std::hex << value;
    }
}

TEST(UserDataIdentity, LanguageCodesAndLocalizedNames)
{
    // Index 4 and indexes outside the list fall back to English.
    const std::pair<int, const char*> codes[] = {{0, "en"}, {1, "kr"}, {2, "jp"}, {3, "tw"}, {4, "en"},
                                                 {5, "fr"}, {6, "de"}, {7, "it"}, {9, "en"}, {-1, "en"}};
    for (const auto& [index, code] : codes) {
        Player()->GetOptions()->languageIndex = index;
        EXPECT_STREQ(Player()->GetLanguageCode(), code) << index;
    }

    Player()->GetOptions()->languageIndex = 2;
    // With true the language goes before the last dot, so "story.v2.xml" keeps its inner dot, and
    // a name without a dot gets it at the end. With false it is appended after the extension. A
    // null name gives an empty string.
    EXPECT_EQ(Player()->GetLocalizedFileName("string.xml", true), "string_jp.xml");
    EXPECT_EQ(Player()->GetLocalizedFileName("story.v2.xml", true), "story.v2_jp.xml");
    EXPECT_EQ(Player()->GetLocalizedFileName("opening", true), "opening_jp");
    EXPECT_EQ(Player()->GetLocalizedFileName("string.xml", false), "string.xml_jp");
    EXPECT_EQ(Player()->GetLocalizedFileName(nullptr, true), "");
}

TEST(UserDataIdentity, EmailAndPasswordRules)
{
    // Accepts 4 to 15 letters or digits. The samples sit on both limits: 3 and 16 characters fail,
    // 4 and 15 pass. Spaces, underscores and null are refused.
    const std::pair<const char*, bool> passwords[] = {
        {"abc", false},  {"abcd", true},  {"ab12", true}, {"abcdefghij12345", true}, {"abcdefghijklmnop", false},
        {"ab d", false}, {"ab_d", false}, {"", false},    {nullptr, false}};
    for (const auto& [text, valid] : passwords)
        EXPECT_EQ(UserDataManager::IsValidPassword(text), valid) << (text ? text : "null");

    // An address needs an @ and a dot after it. Underscores and dots pass before the @, while a
    // space or a hyphen in the domain is refused.
    const std::pair<const char*, bool> emails[] = {{"a@b", false},      {"ab@c.d", true}, {"a_b.c@d.e", true},
                                                   {"ab c@d.e", false}, {"ab.cd", false}, {"ab@c-d.e", false},
                                                   {"", false},         {nullptr, false}};
    for (const auto& [text, valid] : emails)
        EXPECT_EQ(UserDataManager::IsValidEmail(text), valid) << (text ? text : "null");
}

TEST(UserDataIdentity, DeviceIdKeepsAtMost62Characters)
{
    const std::string longId(80, 'u');
    // 80 characters are cut to 62 and still end with a terminator. A null id clears the field
    // instead of being read.
    Player()->SetDeviceId(longId.c_str());
    EXPECT_EQ(std::string(Player()->GetDeviceId()), longId.substr(0, 62));
    Player()->SetDeviceId(nullptr);
    EXPECT_STREQ(Player()->GetDeviceId(), "");
}

TEST(UserDataModel, OnceFlagsLieInTheWorldEventsBytes)
{
    // Neither index has a flag. The byte check below makes sure that such a write is dropped and
    // doesn't spill into neighbouring data.
    Player()->SetOnceFlag(12, true);
    Player()->SetOnceFlag(-1, true);
    EXPECT_FALSE(Player()->GetOnceFlag(12));
    const uint8_t* bytes = Player()->GetWorldEvents()->Bytes();
    for (size_t i = 0; i < WorldEvents::kSize; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    // The part starts at file offset 380: flag 0 is file byte 389, flag 11 byte 400.
    Player()->SetOnceFlag(0, true);
    Player()->SetOnceFlag(11, true);
    EXPECT_EQ(bytes[389 - 380], 1);
    EXPECT_EQ(bytes[400 - 380], 1);
    EXPECT_TRUE(Player()->GetOnceFlag(11));
}

TEST(UserDataModel, WorldSwitchesReadFullBytesAsMinusOne)
{
    WorldEvents* events = Player()->GetWorldEvents();
    // The switch is a single byte read back as signed, so 0xff becomes -1.
    events->SetHellWorldEnabled(0xff);
    events->SetChaosWorldEnabled(1);
    events->SetArmySecondAwakeEnable(0x01020304);
    EXPECT_EQ(events->GetHellWorldEnabled(), -1);
    EXPECT_EQ(events->GetChaosWorldEnabled(), 1);
    // The chaos switch is one byte at file offset 500. The awake value takes four from 504 on,
    // lowest byte first, hence 0x04 there.
    EXPECT_EQ(events->Bytes()[500 - 380], 1);
    EXPECT_EQ(events->Bytes()[504 - 380], 0x04);
    EXPECT_EQ(events->GetArmySecondAwakeEnable(), 0x01020304);
}

TEST(UserDataModel, PatchRecordLiesInTheWorldEventsBytes)
{
    WorldEvents* events = Player()->GetWorldEvents();
    events->SetPatchArchiveIndex(7);
    events->SetLanguageArchiveVersion(0, 0x11);
    events->SetLanguageArchiveVersion(7, 0x0102);
    // Language versions take four bytes each from offset 404, so slot 7 is at 404 + 7 * 4 = 432.
    // An unchecked slot 8 would hit the table version at 436, and slot -1 would hit once flag 11
    // at 400.
    events->SetLanguageArchiveVersion(8, 99);
    events->SetLanguageArchiveVersion(-1, 99);
    events->SetTableArchiveVersion(0x21222324);
    events->SetImageVersion(-2);

    // File offsets: the part starts at 380.
    const uint8_t* bytes = events->Bytes();
    EXPECT_EQ(bytes[401 - 380], 7);
    EXPECT_EQ(bytes[404 - 380], 0x11);
    EXPECT_EQ(bytes[432 - 380], 0x02);
    EXPECT_EQ(bytes[433 - 380], 0x01);
    EXPECT_EQ(bytes[436 - 380], 0x24);
    // -2 is stored as fe ff ff ff; checking the first and last byte confirms the width and the
    // byte order.
    EXPECT_EQ(bytes[440 - 380], 0xfe);
    EXPECT_EQ(bytes[443 - 380], 0xff);
    EXPECT_EQ(bytes[444 - 380], 0) << "the offer day marks stay untouched";
    EXPECT_EQ(events->GetLanguageArchiveVersion(7), 0x0102);
    EXPECT_EQ(events->GetLanguageArchiveVersion(8), 0) << "no slot past language 7";
    EXPECT_EQ(events->GetTableArchiveVersion(), 0x21222324);
    EXPECT_EQ(events->GetImageVersion(), -2);
}

TEST(UserDataModel, CurrenciesNeverGoBelowZero)
{
    Player()->SetBlue(-7);
    EXPECT_EQ(Values()->blue, 0);
    EXPECT_EQ(Profile()->blueCopy, 0);

    Player()->SetLeaf(40);
    // 40 - 100 is stored as 0, in the live value and in the profile copy alike.
    Player()->AddLeaf(-100);
    EXPECT_EQ(Values()->leaf, 0);
    EXPECT_EQ(Profile()->leafCopy, 0);

    Player()->SetBlue(10);
    Player()->AddBlue(5);
    EXPECT_EQ(Values()->blue, 15);
    EXPECT_EQ(Profile()->blueCopy, 15);
}

TEST(UserDataModel, SoulChargeTimeFollowsTheGameClock)
{
    testsupport::FrameClock frames;
    // Four frames of 0.25 bring the game clock to 1.0, so a charge due in 30 seconds falls at
    // 31.0.
    frames.Frames(4, 0.25);
    Player()->SetSoul(3, 1, 10, 30);
    EXPECT_EQ(Values()->soul, 3);
    EXPECT_EQ(Profile()->maxSoulCopy, 10);
    EXPECT_DOUBLE_EQ(Values()->nextSoulChargeTime, 31.0);
    EXPECT_DOUBLE_EQ(Profile()->nextSoulChargeTimeCopy, 31.0);

    frames.Frame(0.5);
    // A remaining time of -1 means "leave the charge time alone": it stays 31.0 although the clock
    // has moved to 1.5.
    Player()->SetSoul(4, 1, 10, -1);
    EXPECT_EQ(Profile()->soulCopy, 4);
    EXPECT_DOUBLE_EQ(Values()->nextSoulChargeTime, 31.0);
}

TEST(UserDataModel, SlotAndUpgradeIndexesOutsideTheirRangeAreRefused)
{
    EXPECT_EQ(Player()->GetArmy(12), nullptr);
    EXPECT_EQ(Player()->GetArmy(-1), nullptr);
    EXPECT_NE(Player()->GetArmy(11), nullptr);
    EXPECT_EQ(Player()->GetSkill(11), nullptr);
    EXPECT_NE(Player()->GetSkill(10), nullptr);

    // Upgrades have the slots 0 to 5. The 9s must not turn up in any of them, and the valid write
    // must reach both the live value and the copy.
    Player()->SetHeroUpgradeLevel(6, 9);
    Player()->SetHeroUpgradeLevel(-1, 9);
    Player()->SetHeroUpgradeLevel(5, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Values()->heroUpgrades[i], 0);
    EXPECT_EQ(Values()->heroUpgrades[5], 3);
    EXPECT_EQ(Profile()->heroUpgradeCopies[5], 3);
}

TEST(UserDataModel, WorldClearBitsPerWorld)
{
    EXPECT_EQ(Player()->GetWorldClearBits(2), 0u);
    Player()->SetWorldClearBit(2, 0);
    Player()->SetWorldClearBit(2, 63);
    Player()->SetWorldClearBit(3, 5);
    // Bit 64 doesn't fit the 64-bit mask of a world and is ignored. Bits 0 and 63 add up within
    // world 2, and world 3 keeps its own mask.
    Player()->SetWorldClearBit(2, 64);
    EXPECT_EQ(Player()->GetWorldClearBits(2), (uint64_t{1} << 63) | 1u);
    EXPECT_EQ(Player()->GetWorldClearBits(3), uint64_t{1} << 5);
}

TEST(UserDataLevel, ExpBelowZeroStoresZero)
{
    testsupport::InstallLevelTable(kThresholds);
    // Exp is raised to 0 before the level is worked out. Two thresholds are 0, so the result is
    // level 2 and not 0.
    Player()->SetExp(-5);
    EXPECT_EQ(Values()->exp, 0);
    EXPECT_EQ(Values()->level, 2);
    EXPECT_EQ(Profile()->levelCopy, 2);
    Player()->AddExp(-50);
    EXPECT_EQ(Values()->exp, 0);
}

TEST(UserDataLevel, ExpIsCappedByTheTableAndTheHero)
{
    struct Case {
        int heroMaximum; // 0: no hero record
        int32_t exp;
        int32_t level;
        int32_t storedExp;
    };
    // The lower of table and hero maximum wins. With hero maximum 3, exp 1000 stops at level 3 and
    // is stored as 100, the threshold where that level starts. With maximum 5, exp 499 stays below
    // the cap and is kept. The rows without a hero must come first, because an installed record
    // stays for the following rows.
    const Case cases[] = {
        {0, 1000, 5, 500}, {0, 150, 3, 150}, {10, 1000, 5, 500}, {3, 1000, 3, 100}, {3, 499, 3, 100}, {5, 499, 4, 499},
    };
    for (const Case& c : cases) {
        if (c.heroMaximum > 0)
            testsupport::InstallHeroRecord(static_cast<uint8_t>(c.heroMaximum));
        testsupport::InstallLevelTable(kThresholds);
        Player()->SetExp(c.exp);
        EXPECT_EQ(Values()->level, c.level) << "hero " << c.heroMaximum << " exp " << c.exp;
        EXPECT_EQ(Values()->exp, c.storedExp) << "hero " << c.heroMaximum << " exp " << c.exp;
        EXPECT_EQ(Profile()->expCopy, c.storedExp);
    }
}

TEST(UserDataLevel, AddExpClimbsTheTable)
{
    testsupport::InstallLevelTable(kThresholds);
    // 90 is level 2; adding 60 crosses the threshold of 100 and gives level 3.
    Player()->SetExp(90);
    Player()->AddExp(60);
    EXPECT_EQ(Values()->exp, 150);
    EXPECT_EQ(Values()->level, 3);
    EXPECT_EQ(Player()->GetLevel(), 3);
    // Level 3 runs from 100 to 250, so 150 is 50 of 150 in, and 100 are missing to the next level.
    EXPECT_NEAR(Player()->GetLevelProgress(), 50.0f / 150.0f, 1e-6);
    EXPECT_EQ(Player()->GetExpToNextLevel(), 100);
    // Reaching a threshold exactly already counts as the new level.
    EXPECT_EQ(Player()->LevelFromExp(250), 4);
}

TEST(UserDataLevel, QueriesStayInsideTheTable)
{
    testsupport::InstallHeroRecord(4);
    testsupport::InstallLevelTable(kThresholds);
    EXPECT_EQ(Player()->GetLevelExpThreshold(3), 250);
    // The table has an entry here, but the hero maximum of 4 ends the range before it, so the
    // answer is 0.
    EXPECT_EQ(Player()->GetLevelExpThreshold(4), 0);
    EXPECT_EQ(Player()->GetLevelExpThreshold(-1), 0);
    EXPECT_EQ(Player()->LevelFromExp(100000), 4);

    // A level written directly beyond the table or the hero cap.
    Values()->level = 40;
    // The level lies far past the table, so both queries must give 0 instead of reading beyond its
    // end.
    EXPECT_EQ(Player()->GetExpToNextLevel(), 0);
    EXPECT_FLOAT_EQ(Player()->GetLevelProgress(), 0.0f);
}

TEST(UserDataLevel, NoTableOrNoHeroNeverCrashes)
{
    // Without a table exp is stored as given and the level is 0; the queries answer 0 too.
    Player()->SetExp(40);
    EXPECT_EQ(Values()->exp, 40);
    EXPECT_EQ(Values()->level, 0);
    EXPECT_EQ(Player()->GetLevel(), 0);
    EXPECT_EQ(Player()->LevelFromExp(1000), 0);
    EXPECT_FLOAT_EQ(Player()->GetLevelProgress(), 0.0f);
    EXPECT_EQ(Player()->GetExpToNextLevel(), 0);
    EXPECT_EQ(Player()->GetLevelExpThreshold(0), 0);

    testsupport::InstallLevelTable({0, 10, 20});
    Player()->SetExp(15);
    EXPECT_EQ(Values()->level, 2);
    // The table goes away while the stored level is still 2, so the queries can't rely on the
    // level fitting the table.
    testsupport::InstallLevelTable({});
    EXPECT_EQ(Player()->GetExpToNextLevel(), 0);
    EXPECT_FLOAT_EQ(Player()->GetLevelProgress(), 0.0f);
}

TEST(UserDataLevel, EqualThresholdsGiveNoProgress)
{
    testsupport::InstallLevelTable({0, 100, 200});
    Player()->SetExp(150);
    ASSERT_EQ(Values()->level, 2);
    // The table is reloaded with a flat step under the current level.
    testsupport::InstallLevelTable({0, 100, 100, 300});
    // Level 2 now runs from 100 to 100. The span of 0 would be the divisor, so progress is given
    // as 0.
    EXPECT_FLOAT_EQ(Player()->GetLevelProgress(), 0.0f);
}
