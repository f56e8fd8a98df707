// The result scene's entries to its pages' steps: the item rewards and their boxes, the
// tally, the settlement's deck slots and buttons, the rank-up layer, the social follow-ups
// and the drawing of the panel and the layer. Each hands over to the page that keeps the
// step's state; the scene's flow and the pages themselves come through here.

#include "game/battle/result/SceneResult.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"

SceneResult* SceneResult::Create(ChangeSceneCallback change)
{
    auto* scene = new SceneResult(1);
    scene->SetChangeSceneCallback(change);
    return scene;
}

void SceneResult::CloseShopOfferPopup()
{
    m_items.CloseShopOffer();
}

bool SceneResult::HasUnkeptRewards() const
{
    return m_items.HasUnkept();
}

bool SceneResult::ConfirmUnselectedItems()
{
    return m_items.ConfirmUnselected();
}

// Keeps every entry left and drops the tutorial's arrow; with none left only a click sounds.
void SceneResult::TakeAllRewards()
{
    if (!HasUnkeptRewards()) {
        SoundManager::GetInstance()->PlaySound(kSoundSelect);
        return;
    }
    KeepReward(nullptr);
    m_screen.tutorialArrowSprites = nullptr;
}

bool SceneResult::KeepReward(ResultRewardEntry* entry)
{
    return m_items.Keep(entry);
}

void SceneResult::ShowMessage(const char* text, bool offerSlotPurchase)
{
    m_items.ShowMessage(text, offerSlotPurchase);
}

void SceneResult::ShowShopOffer(const char* text)
{
    m_items.ShowShopOffer(text);
}

// A retry's leave that has run out starts the stage again.
void SceneResult::UpdateTally()
{
    if (!m_tally.Update())
        return;
    StageMapData::GetInstance()->LoadMap(m_outcome.world, m_outcome.stage);
    ChangeScene(kBattleScene);
}

void SceneResult::CheckAchievements()
{
    AchievementManager::GetInstance()->CheckAllTypes();
    UserDataManager::GetInstance()->SaveAchievementData();
}

void SceneResult::AssignDeckSlot(int kind, int index)
{
    m_settlement.AssignDeckSlot(kind, index);
}

void SceneResult::CreateResultButtons()
{
    m_settlement.CreateResultButtons();
}

void SceneResult::UpdateStageRankCache(int world, int stage, int score)
{
    m_social.UpdateStageRankCache(world, stage, score);
}

bool SceneResult::RecordRankUp()
{
    return m_rankUp.Record();
}

void SceneResult::UpdateRankUp()
{
    m_rankUp.Update();
}

void SceneResult::PollSocialEvents()
{
    m_social.PollEvents();
}

void SceneResult::SendRankUpMessage()
{
    CloseBragPopup();
    m_rankUp.SendMessage();
}

void SceneResult::TouchRankUpLayer()
{
    m_rankUp.Touch();
}

void SceneResult::ShowSupportThanks()
{
    m_social.ShowSupportThanks();
}

void SceneResult::ShowTopRankPopup(const SocialUser* overtaken)
{
    m_social.ShowTopRankPopup(overtaken);
}

void SceneResult::SendOvertakeMessage()
{
    CloseCoopInvitePopup();
    m_social.SendOvertakeMessage();
}

void SceneResult::CloseTopRankPopup()
{
    m_social.CloseTopRankPopup();
}

void SceneResult::DrawResultPanel()
{
    m_tally.DrawPanel();
}

void SceneResult::DrawScores()
{
    m_tally.DrawScores();
}

void SceneResult::DrawStars()
{
    m_tally.DrawStars();
}

void SceneResult::DrawRewardRow()
{
    m_tally.DrawRewardRow();
}

void SceneResult::DrawSlotCounts()
{
    m_tally.DrawSlotCounts();
}

void SceneResult::DrawTutorialHint()
{
    m_tally.DrawTutorialHint();
}

void SceneResult::DrawVersusPanel()
{
    m_tally.DrawVersusPanel();
}

void SceneResult::DrawHeroBlock(double x, double y)
{
    m_tally.DrawHeroBlock(x, y);
}

void SceneResult::DrawRankUpLayer()
{
    m_rankUp.Draw(m_screen.uiSprites);
}

void SceneResult::DrawFriendPanel(const SocialUser* user, bool isPlayer)
{
    m_rankUp.DrawFriendPanel(m_screen.uiSprites, user, isPlayer);
}
