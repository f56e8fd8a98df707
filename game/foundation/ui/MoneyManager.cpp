/*
 * Lays out the counters from the right screen edge leftwards and draws them from the player's
 * current values, so no amounts are kept here. Update runs the clock-driven parts: the switch
 * between soul amount and countdown, the soul recharge and the removal of a closed shop. Opening a
 * shop goes through two registered callbacks, which decide between a shop inside the scene and a
 * request that the shop scene picks up. The buttons depend on the sprite sheet's measurements, so
 * they must be built again when the sheet was not there the first time.
 */
#include "game/foundation/ui/MoneyManager.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/ShopOverlay.h"
#include "game/foundation/ui/TimeManager.h"

#include <algorithm>

#include <cstdio>

namespace {

constexpr int kFlashAnimation = 3;
constexpr double kFlashSeconds = 0.55;
constexpr int kHeightAnimation = 8;
constexpr int kLevelFrame = 4;
constexpr int kLevelFrameForSex1 = 10;
constexpr double kMargin = 5;
constexpr double kPlusScale = 0.85;
constexpr double kSmallerScale = 0.8;
constexpr int kAmountFont = 10;
constexpr int kOverfullFont = 13;
constexpr int kAlignRight = 1;
constexpr int kCountdownFlags = 0x221;
// The soul counter shows its amount for this long, then the countdown for the time below.
constexpr double kAmountSeconds = 7;
constexpr double kCountdownSeconds = 2;

enum Counter { kSoul = 0, kLeaf = 1, kBlue = 2 };

// One row per counter, indexed by the Counter values; the rows must stay in that order, as the
// button, layout and flash arrays share the index.
struct CounterArt {
    // The bit of the display mask that shows this counter and lets its button take touches.
    int maskBit;
    int frameAnimation;
    int plusAnimation;
    // From this amount on the number is drawn at 0.8 of its size: leaf 9999 is full size, 10000 is
    // smaller.
    int smallerFrom;
};

const CounterArt kCounterArt[] = {
    {1, 7, 2, 100},
    {2, 6, 1, 10000},
    {4, 5, 0, 100000000},
};

PlayerValues& Values()
{
    return *UserDataManager::GetInstance()->GetPlayerValues();
}

MoneyManager* g_instance = nullptr;

} // namespace

ShopSceneSwitch MoneyManager::s_shopSceneSwitch = nullptr;
ShopOverlayBuilder MoneyManager::s_shopOverlayBuilder = nullptr;

MoneyManager* MoneyManager::GetInstance()
{
    if (!g_instance)
        g_instance = new MoneyManager();
    return g_instance;
}

void MoneyManager::DeleteInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

MoneyManager::MoneyManager()
{
    BuildButtons();
}

MoneyManager::~MoneyManager()
{
    // The buttons and the shop are owned here; the sprite sheet is only borrowed from the atlas.
    ReleaseButtons();
    delete m_pShop;
}

// Gives 0 while the sheet is absent, so callers can measure without checking.
double MoneyManager::FrameWidth(int animation) const
{
    return m_pSprite ? m_pSprite->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0).width : 0;
}

void MoneyManager::BuildButtons()
{
    // Frees the old set first, so building again neither leaks nor doubles buttons.
    ReleaseButtons();
    m_pSprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    // Without the sheet the buttons stay null, and drawing and touch both skip null ones.
    if (!m_pSprite)
        return;
    const double barHeight = m_pSprite->GetAnimationFrameRect(kHeightAnimation, 0, 0).height;
    double rightEnd = VtDevice_GetScreenRect().width;
    // Each counter begins where the one before it ends. On a 960-wide screen with a 150-wide soul
    // frame, soul is laid out at x 955, its left end is 805, and leaf follows at x 800.
    for (int c = 0; c < kCounters; ++c) {
        const CounterArt& art = kCounterArt[c];
        const double height = std::max(
            barHeight, m_pSprite->GetAnimationFrameRect(static_cast<uint8_t>(art.frameAnimation), 0, 0).height);
        m_layout[c] = VtRect::Make(rightEnd - kMargin, 0, kMargin, height);
        // The touch area covers the plus sign as drawn, with the margin around it.
        const VtRect plus = m_pSprite->GetAnimationFrameRect(static_cast<uint8_t>(art.plusAnimation), 0, 0);
        // Uses the same anchor as DrawCounter. With a right end of 960 and a plus 40 wide whose
        // frame starts at -20, the sign's left edge is 960 - 5 - 20 - 17 = 918, and the touch area
        // runs from 913 to 957.
        const double plusX = rightEnd - kMargin - plus.width / 2 + plus.x * kPlusScale;
        m_buttons[c] = new ButtonObject();
        m_buttons[c]->Create(plusX - kMargin, 0, plus.width * kPlusScale + 2 * kMargin, height, true);
        rightEnd = m_layout[c].x - FrameWidth(art.frameAnimation);
    }
}

void MoneyManager::ReleaseButtons()
{
    for (ButtonObject*& button : m_buttons) {
        if (button)
            button->Release();
        delete button;
        button = nullptr;
    }
}

void MoneyManager::Update()
{
    if (m_paused)
        return;
    // Fetched again on every pass, as the pointer does not outlive an emptied sprite cache.
    m_pSprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    if (m_pShop)
        m_pShop->Update();
    const double now = TimeManager::Now();
    // Zero means the timer has not started. The phase begins as false, so the first two seconds
    // belong to the countdown.
    if (m_blinkPhaseStart == 0)
        m_blinkPhaseStart = now;
    if (now - m_blinkPhaseStart > (m_blinkPhase ? kAmountSeconds : kCountdownSeconds)) {
        m_blinkPhase = !m_blinkPhase;
        m_blinkPhaseStart = now;
    }
    RechargeSoul(now);
    // The shop is freed only after its own update has returned. IsShopClosed can therefore answer
    // true only until the next update that is not paused.
    if (m_pShop && m_pShop->IsClosed()) {
        delete m_pShop;
        m_pShop = nullptr;
        ActivityIndicator::GetInstance()->Show();
    }
}

void MoneyManager::RechargeSoul(double now)
{
    const PlayerValues& values = Values();
    // Bonus soul counts towards the limit: 3 with a bonus of 2 is full at a maximum of 5. At most
    // one point is added per call, and only to the normal soul.
    if (values.nextSoulChargeTime > now || values.soul + values.bonusSoul >= values.maxSoul)
        return;
    UserDataManager::GetInstance()->SetSoul(values.soul + 1, values.bonusSoul, values.maxSoul,
                                            static_cast<int32_t>(values.soulChargeInterval));
}

void MoneyManager::Draw()
{
    // An empty mask hides the shop as well as the counters.
    if (m_displayMask == 0)
        return;
    m_pSprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    // Drawn before the counters, so they appear on top of it.
    if (m_pShop)
        m_pShop->Draw();
    if (!m_pSprite)
        return;
    const double now = TimeManager::Now();
    for (int c = 0; c < kCounters; ++c)
        if ((m_displayMask & kCounterArt[c].maskBit) && m_buttons[c])
            DrawCounter(c, now);
    if (m_displayMask & 8)
        DrawLevel(now);
}

void MoneyManager::DrawCounter(int counter, double now)
{
    const CounterArt& art = kCounterArt[counter];
    m_buttons[counter]->Draw();
    const VtRect& rect = m_layout[counter];
    const double anchorX = rect.x;
    const double anchorY = rect.y + rect.height / 2;
    // The layout's x plus the margin is the counter's right end, so taking off the frame width
    // gives the frame's left edge.
    m_pSprite->DrawAnimation(art.frameAnimation, now, 0, anchorX + kMargin - FrameWidth(art.frameAnimation), anchorY, 0,
                             0, 0, 1, 1, 1, SpriteDataManager::kFlipNone);
    const double plusWidth = FrameWidth(art.plusAnimation);
    m_pSprite->DrawAnimation(art.plusAnimation, now, 0, rect.x + rect.width - kMargin - plusWidth / 2, anchorY, 0, 0, 0,
                             kPlusScale, kPlusScale, 1, SpriteDataManager::kFlipNone);
    // Numbers are right-aligned and grow leftwards from the plus sign; soul keeps one more margin
    // of distance.
    double right = rect.x + rect.width - kMargin - plusWidth;
    if (counter == kSoul)
        right -= kMargin;
    DrawAmount(counter, right, anchorY, now);
    // Comes after the amount so that the flash covers it.
    DrawFlash(&m_flashStart[counter], right, anchorY, now);
}

void MoneyManager::DrawAmount(int counter, double right, double y, double now)
{
    if (counter == kSoul) {
        DrawSoulAmount(right, y, now);
        return;
    }
    const int amount = counter == kLeaf ? Values().leaf : Values().blue;
    DrawNumberScaled(kAmountFont, right, y, amount, NumberFont::kMiddle, amount >= kCounterArt[counter].smallerFrom);
}

void MoneyManager::DrawSoulAmount(double right, double y, double now)
{
    const PlayerValues& values = Values();
    const int soul = values.soul + values.bonusSoul;
    // The countdown needs both its phase and a soul below the maximum; a full soul shows its
    // amount in both phases.
    if (!m_blinkPhase && soul < values.maxSoul) {
        // The cast cuts off the fraction, so 59.8 seconds remaining shows as 59.
        const int seconds = static_cast<int>(values.nextSoulChargeTime - now);
        NumberFont::GetInstance()->DrawNumber(kAmountFont, kAlignRight, static_cast<float>(right - kMargin),
                                              static_cast<float>(y), seconds, kCountdownFlags);
        return;
    }
    char maximum[24];
    std::snprintf(maximum, sizeof maximum, "/%d", values.maxSoul);
    NumberFont* font = NumberFont::GetInstance();
    font->DrawString(kAmountFont, kAlignRight, static_cast<float>(right), static_cast<float>(y), maximum,
                     NumberFont::kMiddle);
    // The maximum is drawn first because its measured width decides where the amount ends: the two
    // join up as one text such as 3/5.
    const double left = right - font->MeasureString(kAmountFont, maximum).width;
    // Only an amount above the maximum changes font. At 105 of 100 it uses the overfull font and
    // the smaller size; at exactly 100 of 100 only the size changes.
    DrawNumberScaled(soul > values.maxSoul ? kOverfullFont : kAmountFont, left, y, soul, NumberFont::kMiddle,
                     soul >= kCounterArt[kSoul].smallerFrom);
}

void MoneyManager::DrawNumberScaled(int font, double x, double y, int value, int flags, bool smaller)
{
    if (!smaller) {
        NumberFont::GetInstance()->DrawNumber(font, kAlignRight, static_cast<float>(x), static_cast<float>(y), value,
                                              flags);
        return;
    }
    Vtgraphic_State_Push();
    // Scaling around the anchor point keeps the right end of the number in place while it shrinks
    // to the left.
    Vtgraphic_ScaleCenter_Set(x, y);
    Vtgraphic_Scale_Set(kSmallerScale, kSmallerScale);
    NumberFont::GetInstance()->DrawNumber(font, kAlignRight, static_cast<float>(x), static_cast<float>(y), value,
                                          flags);
    Vtgraphic_State_Pop();
}

void MoneyManager::DrawFlash(double* flashStart, double x, double y, double now)
{
    // Zero marks a flash that is not running. The start time is passed by pointer so that it can
    // be reset here once the animation is over.
    if (*flashStart <= 0)
        return;
    const double elapsed = now - *flashStart;
    if (elapsed >= kFlashSeconds) {
        *flashStart = 0;
        return;
    }
    // If this sheet is absent nothing is drawn, yet the flash still runs out on time.
    if (SpriteDataManager* flash = SpriteDataManagerAtlas::GetInstance()->Get(kSheetStageSelect))
        flash->DrawAnimation(kFlashAnimation, elapsed, 0, x, y, 0, 0, 0, 1, 1, 1, SpriteDataManager::kFlipNone);
}

void MoneyManager::DrawLevel(double now)
{
    const int frame = Values().heroSex == 1 ? kLevelFrameForSex1 : kLevelFrame;
    const double width = FrameWidth(frame);
    double x = VtDevice_GetScreenRect().width - width;
    // Higher counters lie further left, so the search from the end finds the leftmost one shown.
    // With mask 9 the level sits beside soul; with mask 8 the loop finds none and it stays at the
    // screen's right edge.
    for (int c = kCounters - 1; c >= 0; --c) {
        if ((m_displayMask & kCounterArt[c].maskBit) && m_buttons[c]) {
            x = m_layout[c].x - FrameWidth(kCounterArt[c].frameAnimation) - width;
            break;
        }
    }
    const double y = -5;
    m_pSprite->DrawAnimation(frame, now, 0, x, y, 0, 0, 0, 1, 1, 1, SpriteDataManager::kFlipNone);
    NumberFont::GetInstance()->DrawNumber(kAmountFont, kAlignRight, static_cast<float>(x + width - 10),
                                          static_cast<float>(y + 12), Values().level, 0);
}

bool MoneyManager::Touch()
{
    // The plus buttons come before the shop, so they still react while it is open. Hidden counters
    // are skipped.
    for (int c = 0; c < kCounters; ++c)
        if ((m_displayMask & kCounterArt[c].maskBit) && m_buttons[c] && m_buttons[c]->Touch())
            return true;
    if (!m_pShop)
        return false;
    // An existing shop swallows the touch whatever it does with it, so the scene behind does not
    // get it.
    m_pShop->Touch();
    return true;
}

bool MoneyManager::OpenShopTab(int tab)
{
    return Open(tab, true);
}

bool MoneyManager::OpenShop()
{
    return Open(kKeepTab, false);
}

void MoneyManager::SetShop(ShopSceneSwitch sceneSwitch, ShopOverlayBuilder overlayBuilder)
{
    s_shopSceneSwitch = sceneSwitch;
    s_shopOverlayBuilder = overlayBuilder;
}

bool MoneyManager::Open(int tab, bool battleReturnsToLobby)
{
    // The switch answers true when the current scene hosts the shop itself. False, or no switch
    // registered, leads to the request below.
    if (s_shopSceneSwitch && s_shopSceneSwitch(tab, battleReturnsToLobby)) {
        const bool created = m_pShop == nullptr;
        if (created)
            m_pShop = s_shopOverlayBuilder();
        // An existing shop is refreshed too, since the tab may have changed, but the result is
        // then false.
        m_pShop->RefreshList();
        return created;
    }
    // Stays set until TakeShopRequest reads and clears it, so one opening is answered once.
    m_openShopRequest = true;
    ActivityIndicator::GetInstance()->Show();
    return true;
}

bool MoneyManager::TakeShopRequest()
{
    const bool request = m_openShopRequest;
    m_openShopRequest = false;
    return request;
}

bool MoneyManager::IsShopOpen() const
{
    return m_pShop && m_pShop->IsShown();
}

bool MoneyManager::IsShopClosed() const
{
    return m_pShop && m_pShop->IsClosed();
}

void MoneyManager::FlashLeaf()
{
    // Calling this during a flash starts the animation again from its beginning.
    m_flashStart[kLeaf] = TimeManager::Now();
}

void MoneyManager::FlashBlue()
{
    m_flashStart[kBlue] = TimeManager::Now();
}

void MoneyManager::FlashSoul()
{
    m_flashStart[kSoul] = TimeManager::Now();
}
