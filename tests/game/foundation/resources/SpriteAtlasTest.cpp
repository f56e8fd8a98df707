/*
 * Checks the cache of sprite sets and the changes made to the sets while they are in it. Get and
 * GetByName load a set from the fixture files on first use, while GetById only looks at what is
 * already cached, so the tests use it to see what a call loaded or dropped. Dressing and pet setup
 * rewrite the symbols of layers inside the cached objects, so their effect lasts until the set is
 * released. The atlas, the game tables and the user data are shared instances and not members
 * built anew by the fixture.
 */
#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "tests/support/app/recorders/RecordingPopup.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::RecordingPopup;
using testsupport::SpriteFixtureBundle;
using testsupport::SpriteFixtureSet;
using testsupport::SpriteTestEnvironment;
using testsupport::VtFixtureWriter;

// Sprite list ids: kLogo is the set in logo.vt, and kItems is the set whose symbols are put on
// dressed units and pets.
constexpr int kLogo = 184;
constexpr int kItems = 154;

class SpriteAtlas : public ::testing::Test {
  protected:
    // The fixture files have to be written before a test asks for a set. If that fails, the fatal
    // assertion in SetUp makes gtest skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(SpriteFixtureBundle::Write(env.Bundle()));
        GameDataTable::GetInstance()->Initialize();
    }

    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    SpriteTestEnvironment env;
};

// Id 184 and the name logo.vt lead to one cached object, so the repeated lookups leave the count
// at 1. The failed requests at the end give null.
TEST_F(SpriteAtlas, OneObjectPerIdAndName)
{
    SpriteDataManager* logo = atlas->Get(kLogo);
    ASSERT_NE(nullptr, logo);
    EXPECT_EQ(logo, atlas->Get(kLogo));
    EXPECT_EQ(logo, atlas->GetByName("logo.vt"));
    EXPECT_EQ(logo, atlas->GetById(kLogo));
    EXPECT_EQ(1, atlas->GetCount());
    EXPECT_EQ(nullptr, atlas->Get(100000)) << "an id without a file";
    EXPECT_EQ(nullptr, atlas->Get(0)) << "a listed file that is missing";
}

// 121 and 122 name the same file but have an object each, so a change to one does not show in the
// other. Release works on the shared file: releasing 122 drops 121 as well, and a pointer kept for
// either must not be used afterwards.
TEST_F(SpriteAtlas, IdsSharingAFileGetTwoObjectsAndGoTogether)
{
    SpriteDataManager* first = atlas->Get(121);
    SpriteDataManager* second = atlas->Get(122);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    atlas->Release(122);
    EXPECT_EQ(0, atlas->GetCount());
    EXPECT_EQ(nullptr, atlas->GetById(121));
}

TEST_F(SpriteAtlas, ReleaseAllClosesPopupsAndEmptiesTheCache)
{
    PopupManager::GetInstance()->OpenPopup(19, 10, "hello");
    // A popup may draw a cached set until it closes, so it must close while the set exists.
    auto log = std::make_shared<RecordingPopup::Log>();
    auto* popup = new RecordingPopup("drawing", log);
    bool logoWhenClosed = false;
    // Runs while the popup closes. GetById does not load, so a non-null result means the logo set
    // was still cached at that moment.
    popup->On(RecordingPopup::kClose, [&](RecordingPopup&) { logoWhenClosed = atlas->GetById(kLogo) != nullptr; });
    ASSERT_NE(-1, popup->Open());
    ASSERT_NE(nullptr, atlas->Get(kLogo));
    ASSERT_NE(nullptr, atlas->GetByName("costume.vt"));
    // A set loaded by a name outside the sprite list has no id below 209 to release it by.
    env.WriteBundleFile("unlisted.vt", VtFixtureWriter::Encode(SpriteFixtureBundle::LogoSet()));
    ASSERT_NE(nullptr, atlas->GetByName("unlisted.vt"));
    atlas->ReleaseAll();
    EXPECT_TRUE(logoWhenClosed);
    EXPECT_EQ(1, RecordingPopup::Count(*log, "drawing", RecordingPopup::kDestroyed));
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    EXPECT_EQ(0, atlas->GetCount());
    EXPECT_EQ(nullptr, atlas->GetById(kLogo));
    // A null set is reported in the log and not dereferenced.
    atlas->Delete(nullptr, true);
    EXPECT_TRUE(env.Log().Contains("void SpriteDataManagerAtlas::Delete( SpriteDataManager* is NULL )"));
}

TEST_F(SpriteAtlas, AnimationStepFollowsTheElapsedTime)
{
    SpriteFixtureSet set = SpriteFixtureBundle::LogoSet();
    // The logo set already has animation 0, so the four added here are 1 to 4: 1 loops over 100 +
    // 100 + 200 = 400 ms, 2 has the same times but stops on its last step, 3 has only zero
    // durations and 4 has no steps.
    set.AddAnimation({0, 0, 0}, {100, 100, 200}, true);
    set.AddAnimation({0, 0, 0}, {100, 100, 200}, false);
    set.AddAnimation({0, 0}, {0, 0}, true);
    set.animations.push_back(SpriteFixtureSet::Animation());
    env.WriteBundleFile("steps.vt", VtFixtureWriter::Encode(set));
    SpriteDataManager* sprite = atlas->GetByName("steps.vt");
    ASSERT_NE(nullptr, sprite);
    struct Case {
        int animation;
        double seconds;
        int step;
    };
    // Past 2^32 ms the count goes on (2^32 + 110 ms is 206 ms into the loop, not 110), and a wall
    // clock passed as the elapsed time keeps its phase.
    const Case cases[] = {{1, 0.0, 0},        {1, 0.1, 0},         {1, 0.15, 1},          {1, 0.25, 2},
                          {1, 0.45, 0},       {2, 0.15, 1},        {2, 0.45, 2},          {2, 9.0, 2},
                          {3, 0.5, 0},        {4, 0.1, -1},        {9, 0.1, 0},           {1, -5.0, 0},
                          {1, 4294967.25, 0}, {1, 4294967.406, 2}, {1, 1797490000.15, 1}, {2, 1797490000.15, 2}};
    // At 0.45 s the looping animation is at 450 - 400 = 50 ms, step 0, while animation 2 stays on
    // step 2. A step includes its end, so exactly 0.1 s is still step 0. An animation without
    // steps gives -1; the missing animation 9 and a negative time give 0.
    for (const Case& c : cases) {
        EXPECT_EQ(c.step, sprite->GetAnimationStep(c.animation, c.seconds)) << c.animation << " @ " << c.seconds;
        // DrawAnimation returns the step it drew, which has to agree with GetAnimationStep for the
        // same time.
        EXPECT_EQ(c.step, sprite->DrawAnimation(c.animation, c.seconds, 0, 50, 50, 0, 0, 0, 1, 1, 1, 0))
            << c.animation << " @ " << c.seconds;
    }
}

TEST_F(SpriteAtlas, DressingPutsAnOwnedUnitsItemsOnItsGroup)
{
    // The unit's equipment holds plain pointers to these items; static storage keeps them valid
    // after the test body ends.
    static ItemData weapon, hat;
    weapon.costumeSymbol = 3;
    hat.costumeSymbol = 4;
    CharacterProperty unit;
    unit.id = 1;
    unit.equipment[6] = &weapon;
    unit.equipment[5] = &hat;
    GameDataTable::GetInstance()->AddCharacter(&unit);
    // Only unit 1 is marked as owned, so group 1 is dressed and group 2 keeps the symbols from its
    // own file.
    UserDataManager::GetInstance()->GetArmy(1)->owned = 1;

    atlas->DressArmySprites();

    const SpriteDataManager* items = atlas->GetById(kItems);
    ASSERT_NE(nullptr, items);
    for (int id = 121; id <= 123; ++id) {
        const SpriteDataManager* army = atlas->GetById(id);
        ASSERT_NE(nullptr, army) << id;
        const VtSpriteNFrame* dressed = army->GetAnimation(6)->steps[0].frame;
        // The weapon's costumeSymbol 3 picks symbol 3 of the items set, not of the army set. A
        // dressed layer thus refers into another set, which has to stay loaded while the army set
        // is drawn.
        EXPECT_EQ(items->GetSymbol(3), dressed->layers[0].symbol) << "slot 1 of set " << id;
        EXPECT_EQ(items->GetSymbol(4), dressed->layers[1].symbol) << "slot 0 of set " << id;
        const VtSpriteNFrame* other = army->GetAnimation(12)->steps[0].frame;
        EXPECT_EQ(army->GetSymbol(0), other->layers[0].symbol) << "group 2 is not owned";
    }
}

// Every army group's costume part is switched to the dressing type on the plain set and on
// both awakened skins, which share the file but not the object.
TEST_F(SpriteAtlas, DressingChoosesTheCostumeOnEveryArmySet)
{
    constexpr int kDressingType = 2;
    SpriteFixtureSet animal = SpriteFixtureBundle::AnimalSet();
    SpriteFixtureSet::Frame costumes;
    for (int part = 0; part < SpriteFixtureBundle::kArmyGroups; ++part) {
        // Each part has three types, and only the one at index 2, kDressingType, holds symbol 1. A
        // layer that shows symbol 1 can therefore only have been switched to that type.
        animal.costumeParts.push_back({part, {{-1}, {-1}, {1}}});
        SpriteFixtureSet::Layer layer;
        layer.kind = 1;
        layer.part = part;
        costumes.layers.push_back(layer);
    }
    animal.frames.push_back(costumes);
    // Has to be written before DressArmySprites, which loads the army sets itself.
    env.WriteBundleFile("animal.vt", VtFixtureWriter::Encode(animal));

    atlas->DressArmySprites();

    for (int id = 121; id <= 123; ++id) {
        const SpriteDataManager* army = atlas->GetById(id);
        ASSERT_NE(nullptr, army) << id;
        // The costume frame was appended after the fixture's own frames 0 to kArmyGroups - 1, so
        // its index is kArmyGroups.
        const VtSpriteNFrame* frame = army->GetFrame(SpriteFixtureBundle::kArmyGroups);
        ASSERT_NE(nullptr, frame) << id;
        for (const VtSpriteNLayer& layer : frame->layers) {
            EXPECT_EQ(kDressingType, layer.typeIndex) << "part " << layer.partIndex << " of set " << id;
            EXPECT_EQ(army->GetSymbol(1), layer.symbol) << "part " << layer.partIndex << " of set " << id;
        }
    }
}

TEST_F(SpriteAtlas, HeroSexPicksThePetSetsSymbols)
{
    struct Case {
        int sex;
        int first, second, untouched;
    };
    // Sex 1 moves the symbols on by 23: 0 becomes 23 and 22 becomes 45. Symbol 30 lies outside the
    // range 0 to 22 and stays, and sex 2 is treated like 0.
    for (const Case& c : {Case{0, 0, 22, 30}, Case{1, 23, 45, 30}, Case{2, 0, 22, 30}}) {
        // Setup changes the cached object, so each round drops it and starts again from the
        // symbols in the file.
        atlas->ReleaseAll();
        UserDataManager::GetInstance()->GetPlayerValues()->heroSex = c.sex;
        EXPECT_EQ(1, atlas->SetupPetSprite(1, 1));
        const SpriteDataManager* pet = atlas->GetById(71);
        ASSERT_NE(nullptr, pet);
        const VtSpriteNFrame* frame = pet->GetFrame(0);
        EXPECT_EQ(pet->GetSymbol(c.first), frame->layers[0].symbol) << "sex " << c.sex;
        EXPECT_EQ(pet->GetSymbol(c.second), frame->layers[1].symbol) << "sex " << c.sex;
        EXPECT_EQ(pet->GetSymbol(c.untouched), frame->layers[2].symbol) << "sex " << c.sex;
    }
    EXPECT_EQ(0, atlas->SetupPetSprite(5, 1)) << "no set for pet type 5";
}

TEST_F(SpriteAtlas, HeroSetupDressesTheSelectedPetWithTheHerosOwnedItems)
{
    ItemData top, bottom;
    top.databaseSequenceNumber = 11;
    top.costumeSymbol = 5;
    bottom.databaseSequenceNumber = 12;
    bottom.costumeSymbol = 6;
    UserDataManager* user = UserDataManager::GetInstance();
    user->AddItem(top, false);
    user->AddItem(bottom, false);
    // What the hero wears is matched to the owned items by sequence number, and the costume symbol
    // is set only on the owned ones: wornBottom has number 12, which leads to bottom and its
    // symbol 6.
    static ItemData wornTop, wornBottom;
    wornTop.databaseSequenceNumber = 11;
    wornBottom.databaseSequenceNumber = 12;
    CharacterProperty hero;
    hero.id = 30;
    hero.equipment[2] = &wornTop;
    hero.equipment[0] = &wornBottom;
    GameDataTable::GetInstance()->AddCharacter(&hero);
    PetRecord pet;
    pet.selected = 1;
    pet.petType = 1;
    pet.petLevel = 1;
    user->SetPet(pet);

    atlas->SetupHeroSprites();

    const SpriteDataManager* petSet = atlas->GetById(71);
    ASSERT_NE(nullptr, petSet);
    // Every layer of the pet fixture is on type 2, slot 0: the bottom item's symbol.
    for (const VtSpriteNLayer& layer : petSet->GetFrame(0)->layers)
        EXPECT_EQ(atlas->GetById(kItems)->GetSymbol(6), layer.symbol);
}

} // namespace
