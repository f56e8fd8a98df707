/*
 * Records a better stage score on the player's social entry, works out whether it moves the player
 * up among friends, and if so plays a card swap followed by two buttons. Record decides this and
 * claims the flow; Update then steps through a pause, the swap and a waiting state in which Draw
 * shows the buttons. Touch marks a brag as pending rather than sending it: the mark is collected
 * with TakePendingMessage and the text goes out through SendMessage. The flow's step, present
 * state and touch flag are shared with the rest of the result screen, and Leave sets them for what
 * follows.
 */
#include "game/battle/result/ResultRankUpLayer.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtMath.h"
#include "game/battle/result/ResultDrawing.h"
#include "game/battle/result/ResultFlow.h"
#include "game/battle/result/ResultOutcome.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"

#include <string>

namespace {

constexpr int kRankUpMessage = 3;
constexpr int kRankUpTemplate = 14;
// The settlement sets the same step when it finishes, so leaving the layer puts the flow back
// where it was.
constexpr int kAfterLayerStep = 6;

constexpr double kButtonWidth = 120.0;
constexpr double kButtonHeight = 40.0;
constexpr float kRaysSeconds = 8.0f;

} // namespace

ResultRankUpLayer::ResultRankUpLayer(SceneResult& scene, const ResultOutcome& outcome, ResultFlow& flow,
                                     VtRect screenRect)
    : m_scene(scene), m_outcome(outcome), m_flow(flow), m_screenRect(screenRect)
{
}

bool ResultRankUpLayer::Record()
{
    SocialManager* social = SocialManager::GetInstance();
    SocialUser* me = social->GetMyUser();
    const int score = m_outcome.stageScore;
    // The score must be strictly above the stored one to go on. Friend stages and defence battles
    // leave the social record untouched.
    if (m_outcome.withFriends || UserDataManager::GetInstance()->IsDefenceBattle() || !me || me->m_nRankScore >= score)
        return false;
    // Taken before the overwrite, because the old rank is counted against it.
    const int32_t oldScore = me->m_nRankScore;
    me->m_nRankScore = score;
    me->m_nScoreAttack = m_outcome.scoreAttack;
    me->m_nScoreSkill = m_outcome.scoreSkill;
    me->m_nScoreTime = m_outcome.scoreTime;
    me->m_byScoreMultiple = static_cast<uint8_t>(m_outcome.stars);
    int oldRank = 1;
    int newRank = 1;
    SocialUser* bragged = nullptr;
    // Each rank is 1 plus the number of friends with a strictly higher score. With an old score of
    // 100, a new one of 300 and friends at 150, 250 and 400, the rank goes from 4 to 2 and the
    // friend at 250 is picked.
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (!user || user->m_byPlaceholder != 0)
            continue;
        oldRank += user->m_nRankScore > oldScore ? 1 : 0;
        newRank += user->m_nRankScore > score ? 1 : 0;
        // Picks the best score below the new one, the later friend on a tie. A friend with exactly
        // the new score no longer counts as ahead but is not picked either, so the rank can rise
        // while the pick stays null.
        if (user->m_nRankScore < score && (!bragged || user->m_nRankScore >= bragged->m_nRankScore))
            bragged = user;
    }
    // The social record keeps the new score even when the rank stays the same; just the layer is
    // skipped.
    if (newRank >= oldRank)
        return false;
    m_flow.step = SceneResult::kRankUpStep;
    m_flow.presentState = SceneResult::kRankUpShown;
    m_newRank = newRank;
    m_braggedFriend = bragged;
    for (SocialUser* user : {me, bragged}) {
        if (!user)
            continue;
        social->RequestProfileImage(user);
        social->LoadProfileImage(user);
    }
    SoundManager::GetInstance()->PlaySound(kSoundFanfare);
    return true;
}

void ResultRankUpLayer::UpdateSwap()
{
    m_swap.Update();
}

void ResultRankUpLayer::Update()
{
    const double w = m_screenRect.width;
    const double h = m_screenRect.height;
    switch (m_step) {
    case -1:
        m_flow.touchConsumed = true;
        m_buttonRects[0].Set(w / 2 - 150, h / 2 + 120, kButtonWidth, kButtonHeight);
        m_buttonRects[1].Set(w / 2 + 30, h / 2 + 120, kButtonWidth, kButtonHeight);
        // The x value stays at 0 for this second, so both cards rest in their old places before
        // they move.
        m_swap.Start(0.0f, 0.0f, 0.0f, 0.1f, 1.0f, 0);
        m_step = 0;
        break;
    case 0:
        if (!m_swap.IsActive()) {
            // DrawFriendPanel takes the sine of this x value, so the run to 90 carries the cards
            // to their swapped places and slows towards the end.
            m_swap.Start(0.0f, 0.0f, 90.0f, 0.0f, 0.6f, 0);
            m_step = 1;
        }
        break;
    case 1:
        if (!m_swap.IsActive()) {
            // Draw shows the buttons from step 2 on, and touches are let through again at the same
            // moment.
            m_step = 2;
            m_flow.touchConsumed = false;
        }
        break;
    default:
        break;
    }
    m_rays.Update();
    // Started again whenever it runs out, so the rays keep turning, one round in eight seconds.
    if (!m_rays.IsActive())
        m_rays.Start(0.0f, 0.0f, 359.0f, 0.0f, kRaysSeconds, 0);
    LoadProfileImages();
}

void ResultRankUpLayer::LoadProfileImages() const
{
    SocialManager* social = SocialManager::GetInstance();
    for (SocialUser* user : {m_braggedFriend, social->GetMyUser()}) {
        // Runs on every update, so a user whose picture is not ready yet, or is already held, is
        // passed over.
        if (user && user->m_bImageReady && !user->m_pImage)
            social->LoadProfileImage(user);
    }
    social->UpdateProfileImageDownload();
}

void ResultRankUpLayer::Leave()
{
    m_flow.touchConsumed = true;
    m_flow.step = kAfterLayerStep;
    m_flow.presentState = SceneResult::kToStart;
}

bool ResultRankUpLayer::IsBraggedFriendRandom() const
{
    return m_braggedFriend && m_braggedFriend->m_bRandomUser;
}

// Against a random user only the back button is shown, moved to the middle.
VtRect ResultRankUpLayer::BackButtonRect() const
{
    VtRect back = m_buttonRects[0];
    // Moves the button right by four fifths of its width: with a width of 120 that is 96, from 150
    // left of the middle to 54 left of it.
    if (IsBraggedFriendRandom())
        back.x += back.width / 5 * 4;
    return back;
}

void ResultRankUpLayer::Touch()
{
    if (VtTouch_GetLastState() != VtTouchState_Began)
        return;
    const VtTouchInfo* touch = VtTouch_GetInfo(0);
    if (!touch || touch->state != VtTouchState_Began)
        return;
    const VtRect buttons[2] = {BackButtonRect(), m_buttonRects[1]};
    // The brag button is left out of the test for a random user, matching what Draw shows.
    for (int i = 0; i < (IsBraggedFriendRandom() ? 1 : 2); ++i) {
        if (!VtRect::IsPointOnOrInside(buttons[i], touch->current))
            continue;
        SocialManager* social = SocialManager::GetInstance();
        // A brag needs the second button, a player record, a real friend and permission to send.
        // In any other case the tap simply leaves the layer, even on the brag button.
        m_messagePending = i == 1 && social->GetMyUser() && m_braggedFriend && m_braggedFriend->m_byPlaceholder == 0 &&
                           social->CanSendMessage(m_braggedFriend, kRankUpMessage);
        if (!m_messagePending)
            Leave();
        return;
    }
}

bool ResultRankUpLayer::TakePendingMessage()
{
    // Cleared on reading, so one tap cannot send the brag twice.
    const bool pending = m_messagePending;
    m_messagePending = false;
    return pending;
}

void ResultRankUpLayer::SendMessage()
{
    bool sent = false;
    if (m_braggedFriend) {
        const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
        std::string text;
        GameTextLoader().FormatText(text, kRankUpTemplate, me ? me->m_szNickname : "", m_braggedFriend->m_szNickname);
        sent = SocialManager::GetInstance()->SendMessage(kRankUpMessage, m_braggedFriend, text);
    }
    // A brag that went out does not leave the layer here; a failed one, or having no friend to
    // write to, does.
    if (!sent)
        Leave();
}

void ResultRankUpLayer::Draw(SpriteDataManager* sprites) const
{
    const double cx = m_screenRect.width / 2;
    const double cy = m_screenRect.height / 2;
    ResultDrawing::Animation(sprites, 6, TimeManager::Now(), cx, cy);
    if (sprites)
        sprites->DrawAnimation(14, TimeManager::Now(), 0, cx, cy, 0, 0, m_rays.GetX(), 1, 1, 1, 0);
    // The player's card is drawn last, so it passes over the friend's card while they cross.
    m_scene.DrawFriendPanel(m_braggedFriend, false);
    m_scene.DrawFriendPanel(SocialManager::GetInstance()->GetMyUser(), true);
    if (m_step < 2)
        return;
    const VtRect back = BackButtonRect();
    ResultDrawing::Animation(sprites, 11, TimeManager::Now(), back.x + back.width / 2, back.y + back.height / 2);
    if (!IsBraggedFriendRandom()) {
        const VtRect& send = m_buttonRects[1];
        ResultDrawing::Animation(sprites, 9, TimeManager::Now(), send.x + send.width / 2, send.y + send.height / 2);
    }
}

void ResultRankUpLayer::DrawFriendPanel(SpriteDataManager* sprites, const SocialUser* user, bool isPlayer) const
{
    if (!user)
        return;
    const double cx = m_screenRect.width / 2;
    const double cy = m_screenRect.height / 2;
    const double swap = VtMath::GetInstance()->Sin(m_swap.GetX());
    // The player starts 60 below the centre and the friend 60 above. When the sine reaches 1 the
    // player is at 60 - 120 = -60 and the friend at -60 + 120 = 60, so they have changed places.
    const double dy = 60 * (isPlayer ? 1 : -1) + 120 * swap * (isPlayer ? -1 : 1);
    const double left = cx - 157;
    const double top = cy + dy - 37;
    // The picture is stretched to 74 by 74; without one, a symbol chosen by the placeholder kind
    // stands in its place.
    if (VtGraphicTexture2D* picture = user->m_pImage)
        picture->DrawRegion(left, top, 74, 74, 0, 0, picture->GetWidth(), picture->GetHeight());
    else
        ResultDrawing::Symbol(ResultDrawing::Sheet(kSheetInGameUi),
                              user->m_byPlaceholder == 2   ? 138
                              : user->m_byPlaceholder == 1 ? 139
                                                           : 137,
                              left + 35, top + 35);
    ResultDrawing::Animation(sprites, isPlayer ? 7 : 8, 0, cx, cy + dy);
    const double lineY = cy + dy - 15;
    ResultDrawing::Symbol(sprites, 60, cx, lineY);
    ResultDrawing::Number(4, ResultDrawing::kLeft, cx + 30, lineY, user->m_byLevel);
    StringManager::GetInstance()->DrawText(VtRect::Make(cx + 65, lineY - 12, 200, 24), user->m_szNickname, 0,
                                           VtGraphic_Color::Make(0.0, 0.0, 0.0), 20, 0.0f, false);
    // The friend just passed is shown one rank below the player: a new rank of 2 puts 3 on the
    // friend's card.
    ResultDrawing::Number(2, ResultDrawing::kCentre, cx - 50, cy + dy, isPlayer ? m_newRank : m_newRank + 1);
    ResultDrawing::Text(0, ResultDrawing::kRight, cx + 140, cy + dy + 12,
                        NumberFont::FormatWithCommas(user->m_nRankScore));
}
