/*
 * Prepares a signed-in player, one army with known awakening numbers and a fake game server, then
 * gives tests short calls to open the awakening popup, tap it and wait for replies. SetUp fills
 * the game's shared singletons, and the popups read from those same objects. Time passes only
 * through Frame and the calls built on it, which run the hosted scene. Server traffic and open
 * popups are inspected through recorded lists filtered by script or type.
 */
#include "tests/game/popups/levelup/AwakeningFixture.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "game/popups/levelup/PopupEvolution_Result.h"
#include "port/core/Settings.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerSaveWriter.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/text/TextTableWriter.h"

namespace awakeningtest {

namespace {

constexpr int kUserSeq = 5150;
// SetUp signs in with this id and LocalSavePath builds the save path from it, so both must use the
// same one.
constexpr const char* kUserId = "p5150";

} // namespace

void AwakeningFixture::SetUp()
{
    m_scene = testsupport::ScreenHostScene::Install();
    ASSERT_NE(nullptr, m_scene);
    // The sound files must be in the bundle before LoadSoundGroup looks for them.
    ASSERT_TRUE(testsupport::ItemSoundList::Write(env.Bundle()));
    SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    testsupport::TextTableWriter()
        .Add("buy_not_blue", "Not enough blue.")
        .Add("buy_not_leaf", "Not enough leaf.")
        .Add("evolution_warning", "Blue awakening may fail.")
        .Add("evolution_jewel_warning", "Leaf awakening costs leaf.")
        .Add("evolution_complete", "Fully awakened.")
        .Add("evolution_effect", "Levels %d to %d")
        .Add("evolution_effect_sec", "HP %d ATK %d Levels %d to %d")
        .Add("evolution_effect_res", "Bonus HP %d ATK %d Levels %d to %d")
        .Add("evolution_retry", "Try again?")
        .Add("serv_msg_101", "The server did not answer.")
        .Add("serv_msg_205", "Awakening is closed today.")
        .Write(env.Bundle(), "string_en.xml");
    // Loads the table just written, so any further text has to be added before this line.
    TextScript::GetInstance()->Load(0);
    // Kept low so that a request the server leaves unanswered fails soon.
    port::Settings::Set("http_header_timeout", "1");
    // Registers the fake server as the game server, so awakening requests arrive where Requests
    // and LastRequest can see them.
    ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
    testsupport::SetOwnSocialUser(kUserId, -1);
    UserDataManager* player = UserDataManager::GetInstance();
    player->SetUserSeq(kUserSeq);
    // The record is changed in place in the shared table, which is where game code finds it too.
    CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(kArmy);
    ASSERT_NE(nullptr, record);
    record->baseMaximumLevel = kBaseCap;
    record->levelsPerEvolution = kLevelsPerAwakening;
    record->maximumEvolutions = kMaximumAwakening;
    record->evolutionPrice = kBluePerAwakening;
    record->jewelEvolutionPrice = 100;
    record->jewelEvolutionDiscount = 0.03f;
    record->value54 = 0.01f;
    // Per mille: 100 adds 10 percent to HP and 200 adds 20 percent to attack.
    record->awakenHpBonus = 100;
    record->awakenAttackBonus = 200;
    // Level 10 without awakenings, which is below the base cap of 20. Tests that need another
    // state call SetArmy again.
    SetArmy(10, 0);
    // At 500 blue each, three awakenings cost 1500, so 5000 is plenty. A test of a refusal has to
    // lower the balance first.
    SetBalances(5000, 5000);
}

void AwakeningFixture::TearDown()
{
    // Popups close while the scene is still installed, because the stat preview keeps units in
    // that scene's world.
    PopupManager::GetInstance()->CloseAll();
    testsupport::ScreenHostScene::Uninstall();
}

// Points at the player's own slot, so writing through it changes what the popups see, as SetArmy
// does.
ArmySlot* AwakeningFixture::Army()
{
    return UserDataManager::GetInstance()->GetArmy(kArmy);
}

void AwakeningFixture::SetArmy(int level, int awakening)
{
    ArmySlot* army = Army();
    army->owned = 1;
    army->level = level;
    army->awakeLevel = awakening;
}

void AwakeningFixture::SetBalances(int blue, int leaf)
{
    UserDataManager::GetInstance()->SetBlue(blue);
    UserDataManager::GetInstance()->SetLeaf(leaf);
}

int AwakeningFixture::Blue()
{
    return UserDataManager::GetInstance()->GetPlayerValues()->blue;
}

int AwakeningFixture::Leaf()
{
    return UserDataManager::GetInstance()->GetPlayerValues()->leaf;
}

std::string AwakeningFixture::Text(const char* key)
{
    return TextScript::GetInstance()->GetText(key);
}

// Returns null if the popup did not open. The pointer is taken before the opening frames run, so
// use AwakeningPopup later to check that it is still there.
PopupEvolution* AwakeningFixture::Open()
{
    handle = PopupManager::GetInstance()->OpenPopup(kAwakeningType, 20, "");
    PopupEvolution* popup = AwakeningPopup();
    if (popup)
        popup->SetArmy(0, kArmy);
    // The army is set before the first of these frames, so the popup never runs one without it.
    Frames(30);
    return popup;
}

PopupEvolution* AwakeningFixture::AwakeningPopup() const
{
    return PopupManager::GetInstance()->FindPopupAs<PopupEvolution>(handle, kAwakeningType);
}

// Searched by type because the result popup is not opened through this fixture and its handle is
// unknown. The cast gives null both for no popup and for one of another class.
PopupEvolution_Result* AwakeningFixture::ResultPopup() const
{
    return dynamic_cast<PopupEvolution_Result*>(PopupManager::GetInstance()->FindPopupByType(kResultType));
}

void AwakeningFixture::Frame()
{
    env.Frame(*m_scene);
}

void AwakeningFixture::Frames(int count)
{
    env.Frames(*m_scene, count);
}

// Runs whole scene frames between checks, so replies and popup updates progress while waiting.
// False means the time ran out first.
bool AwakeningFixture::FramesUntil(const std::function<bool()>& done, double seconds)
{
    return testsupport::ReplyPump::Until(
        done, [this] { Frame(); }, seconds);
}

void AwakeningFixture::Tap(VtPoint at)
{
    env.Tap(*m_scene, at);
}

bool AwakeningFixture::UntilReplyHandled()
{
    // The condition also holds before an indicator has appeared, so make sure the request has
    // started before calling this.
    return FramesUntil([] { return !NewestOfType(kPopupNetworkIndicator); });
}

int AwakeningFixture::Requests() const
{
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise, so requests for other scripts are left
    // out. The server belongs to the fixture, so the count starts at zero in each test.
    for (const testsupport::FakeRequestRecord& request : server.Requests())
        count += request.script == kScript;
    return count;
}

std::optional<testsupport::FakeRequestRecord> AwakeningFixture::LastRequest() const
{
    std::optional<testsupport::FakeRequestRecord> last;
    for (const testsupport::FakeRequestRecord& request : server.Requests()) {
        // Each match replaces the one before, leaving the latest. The result is empty when nothing
        // was sent to this script.
        if (request.script == kScript)
            last = request;
    }
    return last;
}

std::optional<testsupport::PopupListing> AwakeningFixture::NewestOfType(int type)
{
    std::optional<testsupport::PopupListing> found;
    // Keeps the last match, which relies on the inspector listing older popups first.
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List()) {
        if (popup.type == type)
            found = popup;
    }
    return found;
}

// Values are sent exactly as given and not checked against the player, so a test can answer with a
// level or balance that differs from the local one. The army index is fixed to kArmy.
testsupport::XmlReply AwakeningFixture::Reply(int ret, int flag, int blue, int leaf, int level, int awakening)
{
    return testsupport::XmlReply()
        .Int("ret", ret)
        .Int("flag", flag)
        .Int("leaf", leaf)
        .Int("blue", blue)
        .Int("armyindex", kArmy)
        .Int("armylevel", level)
        .Int("awakelevel", awakening);
}

std::string AwakeningFixture::LocalSavePath() const
{
    return testsupport::PlayerSaveWriter::PathFor(env.SaveFolder(), kUserId);
}

} // namespace awakeningtest
