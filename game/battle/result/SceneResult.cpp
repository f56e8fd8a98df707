// The result scene's creation, loading, per-frame flow, touches, popups and ways out. Its pages
// hold the tally, the settlement, the upload, the rank-up layer, the social follow-ups, the
// item rewards and their row.

#include "game/battle/result/SceneResult.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/battle/result/ResultPopups.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/ParticleManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/events/PopupRecommendGoods.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/startup/CutScene.h"

namespace {

// Runs the result scene frame by frame and leaves the details to its pages. The constructor copies
// the battle's outcome, works out the score parts and binds three member pointers to either the
// normal or the versus flow; Update, Draw and Touch then go through those pointers. Loading runs
// first, one step a frame, and the flow starts once it is done. m_flow.step and
// m_flow.presentState are shared with pages and decide what is updated, drawn and touchable. The
// exits taken here go through ChangeScene, which records the target in m_leftTo before it calls
// the scene-change callback.
constexpr int kAllCounters = 15;
constexpr int kFirstSlot = 0;
constexpr int kVersusStep = 9;
constexpr int kResultScene = 6;
constexpr int kEndingWorld = 3;
// Stages count from zero, so 19 is the stage that the panel shows as 20.
constexpr int kEndingStage = 19;

constexpr int kVersusPopupParam = 10;

// Loading steps 3-9 load these sets in turn.
constexpr int kLoadedSheets[] = {kSheetResultBoard, kSheetUiNumber, kSheetCostume,    kSheetUi2,
                                 kSheetInGameUi,    kSheetBlueLeaf, kSheetStageSelect};
// Seven sheets starting at step 3 fill steps 3 to 9, so the closing step is 3 + 7 = 10. Another
// sheet in the list needs this raised by one, or it is not loaded.
constexpr int kLastLoadStep = 10;

constexpr int kBlueKind = 1;
constexpr int kSoulKind = 3;
constexpr int kFirstTutorialStep = 0;

} // namespace

// The pages receive references to m_outcome, m_flow, m_screen and to each other. Members are built
// in the order the class declares them, not in the order of this list, so a page must stay
// declared after whatever it is given.
SceneResult::SceneResult(int layerCount)
    : Scene(layerCount), m_screenRect(VtDevice_GetScreenRect()), m_rankUp(*this, m_outcome, m_flow, m_screenRect),
      m_social(*this, m_outcome), m_items(*this), m_rewardRow(m_items),
      m_tally(*this, m_screenRect, m_outcome, m_screen, m_items, m_rewardRow),
      m_settlement(*this, m_outcome, m_flow, m_screen, m_tally, m_items, m_social), m_upload(m_outcome, m_items)
{
    UserDataManager* user = UserDataManager::GetInstance();
    MoneyManager::GetInstance()->SetDisplayMask(kAllCounters);
    // ReadOutcome has to come before ComputeScores, which reads the cleared flag, the with-friends
    // flag and the stage record, and before the mode choice, which reads the world.
    ReadOutcome();
    ComputeScores();
    // A defence battle takes the normal flow even when its world number lies in the versus range.
    m_versusMode = m_outcome.world >= ResultOutcome::kVersusWorld && !user->IsDefenceBattle() ? 1 : 0;
    if (m_versusMode) {
        m_update = &SceneResult::UpdateVersus;
        m_draw = &SceneResult::DrawVersus;
        m_touch = &SceneResult::TouchVersus;
    } else {
        m_update = &SceneResult::UpdateNormal;
        m_draw = &SceneResult::DrawNormal;
        m_touch = &SceneResult::TouchNormal;
    }
    m_items.CountFreeSlots();
    TimeManager::GetInstance()->StartTimeScale(1.0f, 1.0f, 0.0, 1);
    SoundManager* sound = SoundManager::GetInstance();
    sound->ReleaseStreams();
    sound->StopBGM();
    // The percentage below casts before dividing, so 250 of 1000 hit points gives 25.0 and not a
    // truncated zero.
    const BattleRecord* record = user->GetBattle();
    // Outside defence battles the record holds 0 of 0 hit points.
    m_outcome.defenceHpPercent =
        record->defenceMaxHp > 0 ? static_cast<double>(record->defenceHp) / record->defenceMaxHp * 100.0 : 0.0;
    // Counts this battle whatever its outcome or mode.
    ++user->GetSaleOfferSchedule()->playsCounter;
    if (m_outcome.world < ResultOutcome::kFirstSpecialWorld)
        StoryManager::GetInstance()->Start(m_outcome.world, m_outcome.stage, m_outcome.cleared);
}

SceneResult::~SceneResult()
{
    CloseItemDetailPopup();
    CloseErrorPopup();
    CloseIndicator();
    CloseShopOfferPopup();
    m_screen.nextButton.reset();
    m_screen.retryButton.reset();
    m_tally.ReleaseEffects();
    ParticleManager::GetInstance()->Clear();
    m_screen.takeAllButton.reset();
    ServerList::GetInstance()->Disconnect(true);
    PopupManager::GetInstance()->Clear();
    SocialManager* social = SocialManager::GetInstance();
    social->RefreshSelectedFriends();
    UserDataManager::GetInstance()->ClearIncomingItems();
    // Drains the social events still queued until -1 reports none left, so that this scene's
    // events are not taken by a later one.
    while (social->PopEventCode() != -1) {
    }
}

// Without a stage record the battle counts as one without friends and its retry costs 0. A result
// code of 0 means defeat; any other value means cleared.
void SceneResult::ReadOutcome()
{
    const BattleRecord* record = UserDataManager::GetInstance()->GetBattle();
    m_outcome.world = record->world;
    m_outcome.stage = record->stage;
    m_outcome.stageRecord = StageTable::GetInstance()->FindStage(m_outcome.world, m_outcome.stage);
    m_outcome.withFriends = m_outcome.stageRecord && m_outcome.stageRecord->flag19;
    m_outcome.retrySoulCost = m_outcome.stageRecord ? m_outcome.stageRecord->soulCost : 0;
    m_outcome.cleared = record->resultCode != 0;
}

void SceneResult::ComputeScores()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const int damage = user->GetBattleDamage();
    const int skillDamage = user->GetSkillDamage();
    // A defeat outside with-friends stages takes the battle's damage back out of the player data
    // and sets no score part. It also arms the goods offer that Update makes later. A lost
    // with-friends battle is scored like a won one.
    if (!m_outcome.cleared && !m_outcome.withFriends) {
        user->AddBattleDamage(-damage);
        m_defeated = true;
    } else if (user->IsDefenceBattle()) {
        // The attack score grows with the map stage: 20000 damage on map stage 2 gives 20 * 15 =
        // 300. No time score is set for defence.
        const int mapStage = StageMapData::GetInstance()->GetStage();
        m_outcome.scoreAttack =
            static_cast<int>(static_cast<float>(damage) / 1000.0f * static_cast<float>((mapStage + 1) * 5));
        m_outcome.scoreSkill = static_cast<int>(skillDamage * 0.5);
    } else {
        m_outcome.scoreAttack = damage;
        m_outcome.scoreSkill = static_cast<int>(skillDamage * 0.5);
        // The time score is the attack score times the unused share of the three-star time. With a
        // limit of 120, a play time of 90 and an attack score of 4000 it is 0.25 * 4000 = 1000. At
        // or over the limit it is not set, and without a stage record the limit of 0 keeps the
        // division from running.
        const float limit = m_outcome.stageRecord ? static_cast<float>(m_outcome.stageRecord->threeStarTime) : 0.0f;
        const float playTime = static_cast<float>(user->GetBattle()->endTime);
        if (limit > playTime)
            m_outcome.scoreTime =
                static_cast<int>((1.0f - playTime / limit) * static_cast<float>(m_outcome.scoreAttack));
    }
    m_outcome.scoreBase = m_outcome.scoreAttack + m_outcome.scoreSkill + m_outcome.scoreTime;
}

// Steps -1 to 10 take one frame each, and Update skips the flow while this returns true. Step 1
// matches no case and only lets a frame pass.
bool SceneResult::LoadStep()
{
    if (m_loaded)
        return false;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    SoundManager* sound = SoundManager::GetInstance();
    switch (m_loadStep) {
    case -1:
        atlas->Get(kSheetItemPopup);
        break;
    case 0:
        // Nothing in the loading steps closes this indicator again, so it stays up into the flow.
        ShowIndicator();
        break;
    case 2:
        // Sounds are released here and preloaded in the last step, so the jingle in UpdateNormal
        // plays after the preload.
        sound->ReleaseStreams();
        sound->StopBGM();
        sound->ReleaseAll();
        break;
    case kLastLoadStep:
        sound->PreloadAll();
        m_loaded = true;
        break;
    default:
        if (m_loadStep >= 3 && m_loadStep < kLastLoadStep) {
            // Step 3 reads index 0 and step 9 index 6. Two of the sets are kept as pointers; the
            // drawing code fetches others from the atlas by id.
            const int sheet = kLoadedSheets[m_loadStep - 3];
            SpriteDataManager* sprites = atlas->Get(sheet);
            if (sheet == kSheetResultBoard)
                m_screen.uiSprites = sprites;
            else if (sheet == kSheetUi2)
                m_screen.starSprites = sprites;
        }
        break;
    }
    ++m_loadStep;
    return true;
}

// Social events and replies are handled during loading too; the flow, the particles and the offers
// wait for its end.
void SceneResult::Update()
{
    PollSocialEvents();
    ProcessReplies();
    if (LoadStep())
        return;
    (this->*m_update)();
    ParticleManager::GetInstance()->UpdateAll();
    if (m_rankUp.TakePendingMessage())
        SendRankUpMessage();
    // Makes the offer after a defeat once, when the screen is interactive and no popup is open.
    // OfferRecommendedGoods clears m_defeated.
    if (m_flow.presentState == kInteractive && PopupManager::GetInstance()->GetCount() <= 0 && m_defeated)
        OfferRecommendedGoods(kBlueKind);
}

void SceneResult::Draw(int /*flag*/)
{
    Vtgraphic_Clear(0.0, 0.0, 0.0);
    if (m_loaded)
        (this->*m_draw)();
    ParticleManager::GetInstance()->DrawAll();
}

void SceneResult::Touch(int /*flag*/)
{
    // While thanks wait for the social network's answer touches are dropped, but updates and
    // drawing go on.
    if (!m_social.IsAwaitingEvent())
        (this->*m_touch)();
}

// The first frame sends the stage result; the next ones move through steps 1, 4, 5 and 6, one a
// frame, without waiting for the reply. Step 6 is where the flow rests, and presentState decides
// from there. The rank-up step returns early, so the buttons and the tally stand still under that
// layer.
void SceneResult::UpdateNormal()
{
    m_rankUp.UpdateSwap();
    UpdatePopups();
    m_tally.UpdateStar();
    m_rewardRow.UpdateScroll();
    switch (m_flow.step) {
    case 0:
        m_flow.step = 1;
        SendUpload(ResultUpload::kStageResult);
        break;
    case 1:
        m_flow.step = 4;
        break;
    case 4:
        m_flow.step = 5;
        break;
    case 5:
        m_flow.step = 6;
        break;
    case kRankUpStep:
        UpdateRankUp();
        return;
    default:
        break;
    }
    // kToStart lasts until this check, which plays the jingle once and opens the screen for input.
    if (m_flow.presentState == kToStart) {
        m_flow.presentState = kInteractive;
        SoundManager::GetInstance()->PlaySound(m_outcome.cleared ? kSoundClearJingle : kSoundDefeatJingle);
    } else if (m_flow.presentState == kInteractive) {
        UpdateInteractive();
    }
}

void SceneResult::UpdateInteractive()
{
    UpdateParticles();
    UpdateTally();
    // The tally or a click can make the scene leave, so m_leftTo is checked again before each
    // further button and no second exit starts in the same frame.
    if (m_leftTo != -1)
        return;
    const bool buttonsReady = AreButtonsReady();
    if (m_screen.nextButton && m_screen.nextButton->IsClicked()) {
        if (buttonsReady) {
            // The exit is stored first because the question about unkept rewards, or the upload,
            // may finish in a later frame. While the question is open nothing is sent.
            m_leaveByRetry = false;
            if (!ConfirmUnselectedItems())
                SendUpload(ResultUpload::kItems);
        }
        TutorialManager* tutorial = TutorialManager::GetInstance();
        if (tutorial->IsStepActive(kFirstTutorialStep))
            tutorial->CompleteStep();
    }
    if (m_leftTo != -1)
        return;
    // The offer must stay last in this condition, since calling it can open a popup. When it
    // returns false, the retry goes on.
    if (m_screen.retryButton && m_screen.retryButton->IsClicked() && buttonsReady &&
        !OfferRecommendedGoods(kSoulKind)) {
        m_leaveByRetry = true;
        if (!ConfirmUnselectedItems())
            SendUpload(ResultUpload::kItems);
    }
    // Take-all acts on the press and does not wait for the buttons to be ready.
    if (m_leftTo == -1 && m_screen.takeAllButton && m_screen.takeAllButton->IsPressed()) {
        TakeAllRewards();
        m_tally.PressTakeAll();
    }
}

void SceneResult::DrawNormal()
{
    // The rank-up layer replaces the panel. Otherwise the panel appears from step 4 on, once
    // presentState is kToStart or kInteractive; the tally's effects lie over both.
    if (m_flow.step == kRankUpStep) {
        DrawRankUpLayer();
    } else if (m_flow.step > 2 && (m_flow.presentState == kToStart || m_flow.presentState == kInteractive)) {
        DrawResultPanel();
        DrawTutorialHint();
        DrawParticles();
    }
    m_tally.DrawEffects();
}

void SceneResult::TouchNormal()
{
    // A touch taken by the pet level-up must not reach the row or the buttons beneath it.
    if (m_tally.TouchPetLevelUp())
        return;
    m_rewardRow.TouchScroll();
    TouchButtons();
    TouchRewardRow();
}

void SceneResult::TouchButtons()
{
    if (m_flow.presentState != kInteractive)
        return;
    for (ButtonObject* button : {m_screen.nextButton.get(), m_screen.retryButton.get(), m_screen.takeAllButton.get()}) {
        if (button)
            button->Touch();
    }
}

// Step 0 opens the result popup and step 9 waits until it stops running or no longer exists. Step
// 8 matches neither check, so the change to the lobby is requested once. This flow sends no stage
// result.
void SceneResult::UpdateVersus()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_flow.step == 0) {
        m_versusPopup = popups->OpenPopup(kPopupBattleResult, kVersusPopupParam, "");
        m_flow.step = 9;
        CheckAchievements();
        return;
    }
    if (m_flow.step != 9)
        return;
    auto* popup = popups->FindPopupAs<PopupBattleResult>(m_versusPopup, kPopupBattleResult);
    if (popup && popup->IsRunning())
        return;
    popups->ClosePopup(m_versusPopup);
    m_versusPopup = -1;
    m_flow.step = 8;
    StageMapData::GetInstance()->Clear();
    ChangeScene(kLobbyScene);
}

void SceneResult::DrawVersus()
{
    if (m_flow.step == 9)
        DrawVersusPanel();
}

// For souls, ordinary and bonus ones count together: 3 + 2 cover a cost of 5, and no offer opens.
// Returns true only when the popup opened and accepted the offer.
bool SceneResult::OfferRecommendedGoods(int kind)
{
    if (kind == kSoulKind) {
        const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
        if (values->soul + values->bonusSoul >= m_outcome.retrySoulCost)
            return false;
    }
    // Either kind of offer uses up the automatic one after a defeat.
    m_defeated = false;
    PopupManager* popups = PopupManager::GetInstance();
    const int handle = popups->OpenPopup(kPopupRecommendGoods, PopupRecommendGoods::kParam, "");
    auto* offer = popups->FindPopupAs<PopupRecommendGoods>(handle, kPopupRecommendGoods);
    return offer && offer->SetupOffer(kind);
}

void SceneResult::ChangeScene(int index)
{
    CloseIndicator();
    // The order of the redirects matters. The ending comes first and turns the exit into the cut
    // scene, which the login check below leaves alone; the activity indicator shows only when the
    // target is still the lobby.
    if (index != kResultScene && m_outcome.world == kEndingWorld && m_outcome.stage == kEndingStage &&
        m_outcome.cleared && UserDataManager::GetInstance()->FindStageInfo(kEndingWorld, kEndingStage)) {
        CutScene::RequestedScene = CutScene::kEnding;
        index = kCutScene;
    }
    if (m_loginEnded && (index == kLobbyScene || index == kBattleScene))
        index = kStartupScene;
    if (index == kLobbyScene)
        ActivityIndicator::GetInstance()->Show();
    // Stored before the callback receives this scene; no member is touched after that call.
    m_leftTo = index;
    if (ChangeSceneCallback change = GetChangeSceneCallback())
        change(index, this);
}

bool SceneResult::IsIndicatorOpen() const
{
    // The handle can outlast its popup, so both are checked.
    return m_indicatorPopup != -1 && PopupManager::GetInstance()->FindPopup(m_indicatorPopup) != nullptr;
}

const SceneResult::RewardEntry* SceneResult::GetRewardEntry(int index) const
{
    return index >= 0 && index < GetRewardEntryCount() ? m_items.GetEntries()[index].get() : nullptr;
}

void SceneResult::ShowIndicator()
{
    // Closing the old one first keeps a second popup from replacing its handle and staying open.
    CloseIndicator();
    m_indicatorPopup = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, ResultPopups::kFrame, "");
}

void SceneResult::CloseIndicator()
{
    ResultPopups::Close(&m_indicatorPopup);
}

// The OK button is answered in UpdatePopups, which leaves for the lobby, so showing this box ends
// the result screen.
void SceneResult::ShowErrorBox(const char* text)
{
    CloseErrorPopup();
    PopupManager* popups = PopupManager::GetInstance();
    m_errorPopup = popups->OpenPopup(kPopupMessageBox, ResultPopups::kFrame, text);
    popups->AddButton(m_errorPopup, ResultPopups::kOkButton);
}

void SceneResult::CloseErrorPopup()
{
    ResultPopups::Close(&m_errorPopup);
}

void SceneResult::CloseItemDetailPopup()
{
    ResultPopups::Close(&m_itemDetailPopup);
}

void SceneResult::CloseBragPopup()
{
    ResultPopups::Close(&m_bragPopup);
}

void SceneResult::CloseCoopInvitePopup()
{
    ResultPopups::Close(&m_coopInvitePopup);
}

void SceneResult::UpdatePopups()
{
    UpdateItemPopups();
    m_tally.UpdatePresentations();
    PopupManager* popups = PopupManager::GetInstance();
    if (m_errorPopup != -1 && popups->IsButtonClicked(m_errorPopup, ResultPopups::kOkButton)) {
        CloseErrorPopup();
        StageMapData::GetInstance()->Clear();
        ChangeScene(kLobbyScene);
        // Returning here keeps the reward and social popups from acting after the scene has left.
        return;
    }
    m_settlement.UpdateRewardPopup();
    if (m_social.UpdatePopups()) {
        StageMapData::GetInstance()->Clear();
        ChangeScene(kLobbyScene);
    }
}

void SceneResult::TouchRewardRow()
{
    const VtTouchInfo* touch = VtTouch_GetInfo(kFirstSlot);
    if (!touch)
        return;
    // Pressing and releasing need the buttons ready; dragging needs only the interactive state.
    const bool ready = m_flow.presentState == kInteractive && AreButtonsReady();
    switch (VtTouch_GetLastState()) {
    case VtTouchState_Began:
        if (m_flow.step == kRankUpStep) {
            TouchRankUpLayer();
            return;
        }
        if (ready)
            m_rewardRow.Press(touch->current);
        return;
    case VtTouchState_Moved:
        if (m_flow.presentState == kInteractive)
            m_rewardRow.Drag(touch->current);
        return;
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        if (!ready)
            return;
        // The null check matters: KeepReward takes null to mean every entry left, so a release
        // that hit no entry must not reach it.
        if (ResultRewardEntry* tapped = m_rewardRow.Release(touch->current, m_screen.uiSprites))
            KeepReward(tapped);
        return;
    default:
        return;
    }
}

void SceneResult::TouchVersus()
{
    // Once a touch has landed on one of the two button areas, later touches are ignored here.
    if (m_flow.touchConsumed)
        return;
    if (m_flow.step == kRankUpStep) {
        TouchRankUpLayer();
        return;
    }
    const VtTouchInfo* touch = VtTouch_GetInfo(kFirstSlot);
    if (m_flow.step != kVersusStep || !touch || VtTouch_GetLastState() != VtTouchState_Began)
        return;
    for (int button = 0; button < 2; ++button) {
        if (VtRect::IsPointOnOrInside(m_rankUp.GetButtonRect(button), touch->current))
            m_flow.touchConsumed = true;
    }
}
