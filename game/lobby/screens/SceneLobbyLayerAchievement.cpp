/*
 * Builds the achievement rows once in Init, then runs each claim as a small exchange spread over
 * several updates. Touch passes the finger to the buttons, and a later Update sees the click,
 * sends the request and polls for its reply. m_claimedId and m_popup carry that exchange from one
 * update to the next: the first names the achievement for a retry or a local grant, the second
 * holds the waiting sign or the retry box. Completed and rewarded marks are copied from the
 * definitions into the rows, so a granted reward has to be marked in both places.
 */
#include "game/lobby/screens/SceneLobbyLayerAchievement.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/input/VtTouchInfo.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/ScrollBar.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/SceneLobby.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr double kListInset = 30.0;
constexpr double kListWidth = 692.0;
constexpr double kListShorter = 60.0;
constexpr double kTrackWidth = 45.0;
constexpr double kTrackAboveCentre = 174.0;
constexpr double kTrackInsetFromRight = 7.0;
constexpr double kGripBelowTrack = 3.0;
constexpr double kKnobLift = 16.0;
constexpr double kClaimX = 213.0, kShareX = 105.0, kButtonY = -39.5, kButtonWidth = 108.0, kButtonHeight = 79.0;
constexpr int kClaimableFlag = 2;
constexpr int kTutorialCategory = 3;
constexpr int kFinished = 2;
constexpr int kShareMessage = 11;
constexpr size_t kPostLength = 1023;

// Stops at the field's size when there is no terminator, so a completely filled profile field is
// not read past its end.
std::string Text(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace

SceneLobbyLayerAchievement::SceneLobbyLayerAchievement(int layerId, ChangeSceneCallback callback)
    : SceneLayer(layerId, callback)
{
}

SceneLobbyLayerAchievement::~SceneLobbyLayerAchievement()
{
    ClosePopup();
}

bool SceneLobbyLayerAchievement::Init()
{
    m_back = ButtonObject::Make(0.0, 0.0, kBackButtonSize, kBackButtonSize, false);
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetAchievement);
    const VtRect screen = VtDevice_GetScreenRect();
    // Without the sheet a default rectangle stands in and Init still completes; Draw then returns
    // at once.
    const VtRect panel = m_sheet ? m_sheet->GetFrameRect(0) : VtRect();
    const double topHeight = m_sheet ? m_sheet->GetFrameRect(1).height : 0.0;
    const double stacked = panel.height + topHeight;
    // Top piece and panel are centred as one stack. With a screen height of 768, a panel of 600
    // and a top of 100, the gap is 34 and the panel starts at 134. A stack taller than the screen
    // starts at 0.
    const double gap = screen.height > stacked ? (screen.height - stacked) / 2 : 0.0;
    m_panel = VtRect::Make((screen.width - panel.width) / 2, gap + topHeight, panel.width, panel.height);
    // Taking 60 off the height matches the inset of 30 at the top with the same margin at the
    // bottom.
    m_listArea =
        VtRect::Make(m_panel.x + kListInset, m_panel.y + kListInset, kListWidth, m_panel.height - kListShorter);
    // The rows come first because the scroll's content height is their number times the pitch: 10
    // rows give 870.
    BuildRows();
    m_scroll = std::make_unique<Scroll>();
    m_scroll->Init(m_listArea.x, m_listArea.y, m_listArea.width, m_listArea.height, 0.0,
                   static_cast<double>(m_rows.size()) * kRowPitch, 0.0, true);
    // The track begins 174 above the list's middle and, being 317 high, ends 143 below it.
    m_track = VtRect::Make(m_listArea.x + m_listArea.width - kTrackInsetFromRight,
                           m_listArea.y + m_listArea.height / 2 - kTrackAboveCentre, kTrackWidth, kTrackHeight);
    m_knob = VtPoint::Make(0.0, 0.0);
    StartTutorial();
    return true;
}

void SceneLobbyLayerAchievement::BuildRows()
{
    AchievementManager* achievements = AchievementManager::GetInstance();
    // Runs before the loop, so the marks copied into the rows are the ones that stand after this
    // check.
    achievements->CheckAllTypes();
    size_t claimable = 0;
    for (int id = 0; id < AchievementManager::kMaximumIds; ++id) {
        const AchievementDefinition* definition = achievements->GetAchievement(id);
        // Ids without a definition leave no row, and claimable rows move forward, so a row's index
        // is not its achievement id.
        if (!definition)
            continue;
        auto row = std::make_unique<AchievementRow>();
        row->id = definition->id;
        row->rewardKind = definition->rewardKind;
        row->rewardAmount = definition->rewardAmount;
        row->completed = definition->completed != 0;
        row->rewarded = definition->rewarded != 0;
        row->definition = definition;
        if (!row->rewarded)
            row->claim = ButtonObject::Make(kClaimX, kButtonY, kButtonWidth, kButtonHeight);
        if (row->completed)
            row->share = ButtonObject::Make(kShareX, kButtonY, kButtonWidth, kButtonHeight);
        // The counter is both the number of claimable rows so far and the place for the next one,
        // which keeps id order within each group. If 1 and 3 of the ids 0 to 3 are claimable, the
        // list becomes 1, 3, 0, 2.
        if (row->IsClaimable())
            m_rows.insert(m_rows.begin() + static_cast<long>(claimable++), std::move(row));
        else
            m_rows.push_back(std::move(row));
    }
}

void SceneLobbyLayerAchievement::StartTutorial()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // BuildRows puts claimable rows in front, so the first row alone tells whether there is
    // anything to claim. The empty test must come before front().
    if (tutorial->HasShownFlags(kClaimableFlag) || m_rows.empty() || !m_rows.front()->IsClaimable())
        return;
    tutorial->SetShownFlags(kClaimableFlag);
    tutorial->SetCategory(kTutorialCategory);
    tutorial->ResetCategory();
    tutorial->SetAllFinished(false);
    tutorial->Save();
}

void SceneLobbyLayerAchievement::Release()
{
    // Update, Draw, Touch and ButtonActions test these pointers before using them, so they do
    // nothing after a release. Row pointers handed out by FindRow end here too, while the sheet is
    // only let go, not deleted.
    m_back.reset();
    m_sheet = nullptr;
    m_rows.clear();
    m_scroll.reset();
}

// Searches by id because list order differs from id order. The row stays owned by m_rows, and null
// means the id has no row.
AchievementRow* SceneLobbyLayerAchievement::FindRow(int id) const
{
    for (const auto& row : m_rows) {
        if (row->id == id)
            return row.get();
    }
    return nullptr;
}

VtPoint SceneLobbyLayerAchievement::RowCentre(int index) const
{
    const double offset = m_scroll ? m_scroll->GetOffset().y : 0.0;
    // With the list's top at 100 and an offset of 50, row 2 has its centre at 100 + 174 + 41 - 50
    // = 265. The index is not checked against the number of rows.
    return VtPoint::Make(m_listArea.x + 341 + 20, m_listArea.y + index * kRowPitch + kRowHeight / 2.0 - offset);
}

void SceneLobbyLayerAchievement::Update()
{
    if (!m_scroll)
        return;
    // The scroll moves first, so the knob is placed from this update's offset and not the previous
    // one.
    m_scroll->Update();
    UpdateBlink();
    UpdateKnob();
    UpdateRows();
    PollReplies();
    AnswerRetry();
}

void SceneLobbyLayerAchievement::UpdateBlink()
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    // Zero means the timer has not started, so the first update only records the time. After that
    // m_blink flips whenever more than a second has passed.
    if (m_blinkTimer == 0.0)
        m_blinkTimer = now;
    if (now - m_blinkTimer > 1.0) {
        m_blinkTimer = now;
        m_blink = !m_blink;
    }
}

void SceneLobbyLayerAchievement::UpdateKnob()
{
    const double fraction =
        ScrollBar::Fraction(m_scroll->GetOffset().y, m_scroll->GetContentSize().y, m_scroll->GetViewSize().y);
    // A fraction of 0.5 puts the knob at 158.5 on the 317 high track.
    m_knob.y = fraction * kTrackHeight;
}

void SceneLobbyLayerAchievement::UpdateRows()
{
    for (const auto& row : m_rows) {
        if (row->claim && row->claim->IsClicked()) {
            // The claim button also exists on rows not yet completed; a click there ends the pass
            // without sending anything. At most one click is handled per update.
            if (row->IsClaimable())
                Claim(row->id);
            return;
        }
        if (row->share && row->share->IsClicked()) {
            Post(*row);
            return;
        }
    }
}

void SceneLobbyLayerAchievement::ClosePopup()
{
    // Callers need not know whether a popup is open, so the handle may already be -1. Resetting it
    // is what makes AnswerRetry stop looking for clicks.
    PopupManager::GetInstance()->ClosePopup(m_popup);
    m_popup = -1;
}

void SceneLobbyLayerAchievement::Claim(int id)
{
    ClosePopup();
    // Kept because a failed transfer brings no achievement id back, and because the retry box
    // needs to know what to ask for again.
    m_claimedId = id;
    UserDataManager* player = UserDataManager::GetInstance();
    const ProfileBlock* profile = player->GetProfile();
    RequestParams params;
    params.Set("useremail", Text(profile->email, sizeof profile->email).c_str())
        .Set("userpass", Text(profile->shortTextA, sizeof profile->shortTextA).c_str())
        .Set("userid", Text(profile->deviceId, sizeof profile->deviceId).c_str())
        .SetInt("achievmentid", id)
        .Set("bitmask", std::to_string(AchievementManager::GetInstance()->GetCompletedMask()).c_str());
    // A null server name becomes an empty string, since a std::string must not be built from null.
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + "achievement_reward.php";
    RXHttp::GetInstance()->RequestAfterSave(HP_ACHIEVEMENT_REWARD, url.c_str(), params);
    // The indicator stays up while the reply is pending; both ReadClaimReply and GrantLocally
    // begin by closing it.
    m_popup = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, "");
}

void SceneLobbyLayerAchievement::PollReplies()
{
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeReplyAfterSave(HP_ACHIEVEMENT_REWARD);
    // No reply yet leaves everything as it is, and the next update asks again.
    if (!reply)
        return;
    if (reply->status == kFinished)
        ReadClaimReply(*reply);
    else
        GrantLocally();
}

void SceneLobbyLayerAchievement::ReadClaimReply(const RXHttpRequest& reply)
{
    ClosePopup();
    // The element found below belongs to this document, so the document has to live until
    // ApplyClaim has read it.
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (server && XmlGetChildInt(server, "ret") != 0) {
        ApplyClaim(*server);
        return;
    }
    // Reached when the server element is missing or its "ret" is 0. AnswerRetry watches the two
    // buttons on later updates.
    m_popup = PopupManager::GetInstance()->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                                     TextScript::GetInstance()->GetText("serv_msg_101"));
    PopupManager::GetInstance()->AddButton(m_popup, kMessageOkButton);
    PopupManager::GetInstance()->AddButton(m_popup, kMessageNoButton);
}

void SceneLobbyLayerAchievement::ApplyClaim(const TiXmlElement& server)
{
    UserDataManager* player = UserDataManager::GetInstance();
    const int id = XmlGetChildInt(&server, "achievment_idx");
    const int blue = XmlGetChildInt(&server, "myblue");
    const int leaf = XmlGetChildInt(&server, "myleaf");
    int blueGained = 0;
    int leafGained = 0;
    // The reply carries new totals, not gains, so the gain is worked out before the balance is
    // overwritten: 120 held and 150 received log a gain of 30. A total below 1 leaves the balance
    // alone and logs 0.
    if (blue >= 1) {
        blueGained = blue - player->GetPlayerValues()->blue;
        player->SetBlue(blue);
    }
    if (leaf >= 1) {
        leafGained = leaf - player->GetPlayerValues()->leaf;
        player->SetLeaf(leaf);
    }
    // The id is taken from the reply and not from m_claimedId, hence the range check before it is
    // used for marks and the log.
    if (id < 0 || id >= AchievementManager::kMaximumIds) {
        VtDebug_Log("SceneLobbyLayerAchievement : reward reply for unknown achievement %d", id);
        return;
    }
    MarkRewarded(id);
    GameLogManager::GetInstance()->LogAchievementReward(id, blueGained, leafGained);
}

// The marks, the follow-up achievements, the sound and the guide step of a granted reward.
void SceneLobbyLayerAchievement::MarkRewarded(int id)
{
    AchievementManager* achievements = AchievementManager::GetInstance();
    achievements->SetRewarded(id);
    // The row holds its own copy of the mark, and DrawReward and IsClaimable read that copy. The
    // row keeps its place in the list.
    if (AchievementRow* row = FindRow(id))
        row->rewarded = true;
    achievements->FindNewlyCompleted(3);
    achievements->FindNewlyCompleted(4);
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Step 0 is the hint drawn inside the list, and a granted reward is what finishes it.
    if (tutorial->IsStepActive(0))
        tutorial->CompleteStep();
}

void SceneLobbyLayerAchievement::GrantLocally()
{
    ClosePopup();
    const AchievementDefinition* definition = AchievementManager::GetInstance()->GetAchievement(m_claimedId);
    // A definition already marked as rewarded adds nothing a second time.
    if (!definition || definition->rewarded)
        return;
    UserDataManager* player = UserDataManager::GetInstance();
    // There is no server total on this path, so the definition's amount is added to the balance. A
    // kNoReward achievement adds nothing but is still marked.
    if (definition->rewardKind == AchievementRow::kLeaf)
        player->AddLeaf(definition->rewardAmount);
    else if (definition->rewardKind == AchievementRow::kBlue)
        player->AddBlue(definition->rewardAmount);
    MarkRewarded(m_claimedId);
}

void SceneLobbyLayerAchievement::AnswerRetry()
{
    PopupManager* popups = PopupManager::GetInstance();
    // The waiting indicator uses the same handle, but Claim gives it no buttons, so these tests
    // concern the retry box.
    if (m_popup < 0)
        return;
    if (popups->IsButtonClicked(m_popup, kMessageOkButton)) {
        ClosePopup();
        Claim(m_claimedId);
    } else if (popups->IsButtonClicked(m_popup, kMessageNoButton)) {
        ClosePopup();
    }
}

void SceneLobbyLayerAchievement::Post(const AchievementRow& row)
{
    if (!row.definition)
        return;
    char text[kPostLength + 1];
    // Longer texts are cut to 1023 characters and still end with a terminator.
    std::snprintf(text, sizeof text, "%s - %s", row.definition->name, row.definition->description);
    SocialManager* social = SocialManager::GetInstance();
    social->SendMessage(kShareMessage, social->GetMyUser(), text, row.id);
}

void SceneLobbyLayerAchievement::ButtonActions()
{
    if (!m_back || !m_back->IsClicked())
        return;
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    ServerList::GetInstance()->Disconnect(true);
    SetNextLayer(SceneLobby::kHomeLayer);
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Leaving the screen is what finishes step 2 of the guide.
    if (tutorial->IsStepActive(2))
        tutorial->CompleteStep();
}

void SceneLobbyLayerAchievement::Touch()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // While step 1 is active, the end of a touch anywhere finishes it and goes no further; earlier
    // phases of the touch still reach the controls below.
    if (tutorial->IsStepActive(1) && VtTouch_GetLastState() == VtTouchState_Ended) {
        tutorial->CompleteStep();
        return;
    }
    // A null back button also means the screen has been released, which protects the use of
    // m_scroll further down.
    if (!m_back || m_back->Touch())
        return;
    // The track starts 7 inside the list's right edge, so the grip is asked before the scroll can
    // take the touch.
    if (m_grip.Follow(m_track, kGripBelowTrack)) {
        DragKnob(VtTouch_GetPosition(VtTouch_FindFirst(VtTouch_GetLastState())).y);
        return;
    }
    if (m_scroll->Touch()) {
        // A drag never claims: the rows forget the touch.
        for (const auto& row : m_rows) {
            if (row->claim)
                row->claim->ClearState();
            if (row->share)
                row->share->ClearState();
        }
        return;
    }
    // The first button to take the touch ends the search. The action itself waits for UpdateRows.
    for (const auto& row : m_rows) {
        if ((row->claim && row->claim->Touch()) || (row->share && row->share->Touch()))
            return;
    }
}

// On the track the list follows the finger's share of it; past either end it stops there.
void SceneLobbyLayerAchievement::DragKnob(double touchY)
{
    const double content = m_scroll->GetContentSize().y;
    const double view = m_scroll->GetViewSize().y;
    const double d = touchY - m_track.y;
    if (d < 0.0) {
        m_knob.y = 0.0;
        m_scroll->SetOffset(0.0, 0.0);
    } else if (d > kTrackHeight) {
        m_knob.y = kTrackHeight;
        m_scroll->SetOffset(0.0, ScrollBar::Range(content, view));
    } else {
        // A touch 158.5 below the track's top scrolls to a share of 0.5 and puts the knob at
        // 142.5. UpdateKnob later places the knob from the offset again.
        m_knob.y = d - kKnobLift;
        m_scroll->SetOffset(0.0, ScrollBar::OffsetAt(d / kTrackHeight, content, view));
    }
}
