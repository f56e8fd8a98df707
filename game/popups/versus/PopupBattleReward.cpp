/*
 * Lays out the reward panel from one stored record and turns a touch on OK into the end of the
 * popup. SetReward fills the record, which the drawing code reads again on each frame. OnTouch
 * starts the press in m_ok, OnUpdate polls it and clears m_running when it reports the press as
 * done, and from then on OnDraw and OnTouch return at once. The texts are built afresh while
 * drawing, and an empty string means that nothing is drawn in that place.
 */
#include "game/popups/versus/PopupBattleReward.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/PopupTouchArea.h"
#include "game/popups/versus/VersusPlayerSide.h"

namespace {

constexpr int kNumberFont = 1;
constexpr int kRowTextSize = 16;
constexpr int kMessageSize = 14;
constexpr int kLeftAligned = 0;
constexpr double kRowSpacing = 30.0;

// The currency's text key; null for an unknown kind.
const char* CurrencyKey(int type)
{
    switch (type) {
    case 0:
        return "ls_lottery_item_leaf";
    case 1:
        return "ls_lottery_item_blue";
    case 2:
        return "ls_lottery_item_soul";
    default:
        return nullptr;
    }
}

// An unknown kind gives an empty name, so the null key never reaches GetText.
std::string CurrencyName(int type)
{
    const char* key = CurrencyKey(type);
    return key ? TextScript::GetInstance()->GetText(key) : "";
}

} // namespace

PopupBattleReward::PopupBattleReward()
{
    m_screen = VtDevice_GetScreenRect();
    // Serves as both the touch area and the anchor of the OK sprite. On a 960 x 640 screen it
    // spans x 415 to 575 and y 445 to 495, which puts the sprite's centre at (495, 470).
    m_okRect = VtRect::Make(m_screen.width / 2 - 65, m_screen.height / 2 + 125, 160, 50);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_panel = atlas->Get(kSheetVersusPopup);
    m_badges = atlas->Get(kSheetPetFace);
    m_frameShown = false;
}

bool PopupBattleReward::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupBattleReward::SetReward(const BattleRewardRecord& reward)
{
    m_reward = reward;
    m_reward.set = true;
}

void PopupBattleReward::OnUpdate()
{
    // The first update only moves the step from -1 to 0, so m_ok is polled from the second update
    // on.
    if (m_step == -1) {
        m_step = 0;
        return;
    }
    if (m_ok.Update(GameTime()))
        m_running = false;
}

bool PopupBattleReward::OnTouch()
{
    if (!m_touchEnabled || !m_running)
        return false;
    // The first hit switches touch off, so later touches leave at the check above and Press runs
    // once per popup.
    if (PopupTouchArea::FirstFingerBeganIn(m_okRect)) {
        m_touchEnabled = false;
        m_ok.Press();
    }
    return PopupWindow::OnTouch();
}

int PopupBattleReward::ReachedTier() const
{
    for (int tier = 0; tier < BattleRewardRecord::kTiers; ++tier) {
        // The scan starts at index 0 and stops at the first match, so the order of the thresholds
        // matters. With play counts 30, 20, 10 and 25 games, tier 0 fails and tier 1 is returned,
        // although tier 2 is reached as well.
        if (m_reward.play[tier] <= m_reward.games)
            return tier;
    }
    return -1;
}

std::string PopupBattleReward::TierText(int tier) const
{
    if (!CurrencyKey(m_reward.type[tier]))
        return "";
    return TextFormat::Fill(TextScript::GetInstance()->GetText("1vs1_reward_count"),
                            {CurrencyName(m_reward.type[tier]), m_reward.amount[tier]});
}

std::string PopupBattleReward::RewardMessage() const
{
    const int tier = ReachedTier();
    // The tier must be tested first, because -1 would index outside the amount array.
    if (tier < 0 || m_reward.amount[tier] <= 0)
        return "";
    return TextFormat::Fill(TextScript::GetInstance()->GetText("1vs1_reward_message"),
                            {m_reward.games, CurrencyName(m_reward.type[tier]), m_reward.amount[tier]});
}

void PopupBattleReward::OnDraw()
{
    if (!m_running || !m_panel)
        return;
    const double centreX = m_screen.width / 2;
    const double centreY = m_screen.height / 2;
    const double now = GameTime();
    m_panel->DrawAnimation(kBackground, now, 0.0, centreX, centreY, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
    // DrawAnimation gets the middle of the touch rectangle, so moving m_okRect moves picture and
    // touch area together.
    m_panel->DrawAnimation(m_ok.IsPressed() ? kOkPressed : kOk, now, 0.0, m_okRect.x + m_okRect.width / 2,
                           m_okRect.y + m_okRect.height / 2, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
    if (const SocialUser* me = SocialManager::GetInstance()->GetMyUser())
        VersusPlayerSide::Draw(m_panel, m_badges, *me, centreX - 170, centreY - 40);
    NumberFont* numbers = NumberFont::GetInstance();
    numbers->DrawNumber(kNumberFont, kCentred, static_cast<float>(centreX - 210), static_cast<float>(centreY + 60),
                        m_reward.lastWins, NumberFont::kMiddle);
    numbers->DrawNumber(kNumberFont, kCentred, static_cast<float>(centreX - 130), static_cast<float>(centreY + 60),
                        m_reward.lastLosses, NumberFont::kMiddle);
    // The set flag gates just the tier rows and the message; the win and loss counts above are
    // drawn either way.
    if (m_reward.set)
        DrawTiers(centreX, centreY);
}

void PopupBattleReward::DrawTiers(double centreX, double centreY)
{
    StringManager* strings = StringManager::GetInstance();
    NumberFont* numbers = NumberFont::GetInstance();
    for (int tier = 0; tier < BattleRewardRecord::kTiers; ++tier) {
        // Rows start 70 above the centre and step down by 30, giving offsets -70, -40 and -10. The
        // message box below begins at +40, so a larger spacing or a further tier can run into it.
        const double rowY = centreY - 70 + kRowSpacing * tier;
        numbers->DrawNumber(kNumberFont, kCentred, static_cast<float>(centreX - 10), static_cast<float>(rowY),
                            m_reward.play[tier], NumberFont::kMiddle);
        const std::string text = TierText(tier);
        if (!text.empty())
            strings->DrawText(VtRect::Make(centreX + 20, rowY - 10, 220, 22), text.c_str(), kLeftAligned, kWhite,
                              kRowTextSize, 0.0f, false);
    }
    const std::string message = RewardMessage();
    if (!message.empty())
        strings->DrawText(VtRect::Make(centreX - 30, centreY + 40, 280, 60), message.c_str(), kLeftAligned, kWhite,
                          kMessageSize, 0.0f, true);
}
