// The battle interface's displays: the top bar with both bases' gauges, the wave markers
// and the minimap; the clock; the blue counter with the pause button; the hero panel; the
// mana bar; the stage banner and the stage label of the pause panel.

#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/BattleDeckBar.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/hud/TargetClock.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/PopupAutoText.h"
#include "game/units/UnitCharacter.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

namespace {

// Paints the battle's status displays on each call of Draw, which checks the sprite sheet once for
// the parts below it. Positions follow from the screen size and from symbol widths and heights
// read out of the sheet. Bars share one technique: a full-size fill is shifted by the missing
// share and cut off by a clip rectangle inside a state push and pop. Numbers go either through
// NumberFont or through DrawDigits, which builds them from sheet symbols. Some drawing steps also
// change state: markers are dropped, the low health pulse is restarted and the clear time notice
// is opened.
constexpr int kNoFlip = 0;
constexpr int kNoticeParam = 20;
constexpr float kNoticeSeconds = 4.0f;
constexpr int kEnemyLayer = 1;
constexpr int kPlayerLayer = 2;
constexpr int kTutorialLevelShown = 245;
constexpr double kDegrees = 3.14159265358979323846 / 180.0;
// NumberFont flags: minutes and seconds, vertically middle; hours too.
constexpr int kMinutesSeconds = 0x261;
constexpr int kHoursMinutesSeconds = 0x211;
constexpr int kTimeLimitFont = 6;
constexpr int kInfinityFont = 5;
constexpr int kLabelFont = 9;

// Base and overlay symbols of the target clock by the stage's group of 20.
constexpr int kClockSymbols[][2] = {{158, 159}, {178, 179}, {182, 183}};

// Gives the lost share of a base's health, from 0 for untouched to 1 for destroyed. A base or unit
// that is absent counts as untouched, so its gauge stays full.
float DamageOf(const MapObject* base)
{
    if (!base || !base->unit)
        return 0.0f;
    const UnitBasic* unit = base->unit;
    // The cast comes before the division to keep the fraction: 750 of 1000 left gives 0.25. The
    // maximum must not be 0.
    return static_cast<float>(unit->GetMaxHp() - unit->GetHp()) / static_cast<float>(unit->GetMaxHp());
}

} // namespace

double InterfaceGame::SymbolWidth(int symbol) const
{
    // A missing sheet or symbol measures 0, so layout code can add and subtract sizes without
    // checking first.
    const VtSpriteNSymbol* record = m_hudSheet ? m_hudSheet->GetSymbol(symbol) : nullptr;
    return record ? record->sourceRect.width : 0.0;
}

double InterfaceGame::SymbolHeight(int symbol) const
{
    const VtSpriteNSymbol* record = m_hudSheet ? m_hudSheet->GetSymbol(symbol) : nullptr;
    return record ? record->sourceRect.height : 0.0;
}

float InterfaceGame::PlayerBaseDamage() const
{
    return DamageOf(StageMapData::GetInstance()->GetPlayerBase());
}

float InterfaceGame::EnemyBaseDamage() const
{
    return DamageOf(StageMapData::GetInstance()->GetEnemyBase());
}

int InterfaceGame::PlaySeconds() const
{
    return static_cast<int>(StageMapData::GetInstance()->GetPlayTime());
}

void InterfaceGame::Draw()
{
    // The drawing methods below use the sheet without a check of their own, so this test has to
    // come first.
    if (!m_hudSheet)
        return;
    DrawSpeedIcon();
    DrawStatusBar();
    // Infinity mode swaps the deck, friend support, mana bar and rival box for its own display;
    // the status bar and the stage banner appear in both modes.
    if (!m_infinityMode) {
        m_deckBar->Draw();
        m_friendSupport.Draw();
        DrawManaBar();
        DrawRivalBox();
    } else {
        m_infinity.Draw();
    }
    DrawStageBanner();
}

void InterfaceGame::DrawStatusBar()
{
    DrawTopBar();
    DrawBlueCounter();
    DrawHeroPanel();
}

void InterfaceGame::DrawTopBar()
{
    const double centre = m_screen.width / 2;
    DrawClock();
    m_hudSheet->DrawSymbol(7, centre, m_barY, 0, 0, 0, 1.0, kNoFlip);
    const double w = SymbolWidth(8);
    const float enemyDamage = EnemyBaseDamage();
    // The player's gauge lies left of the centre and slides right, so its damage is positive; the
    // enemy's lies right and slides left, so its damage is negated. The clip starts differ for the
    // same reason.
    DrawGauge(8, PlayerBaseDamage(), centre - w);
    DrawGauge(9, -enemyDamage, centre);
    m_hudSheet->DrawSymbol(6, centre, m_barY, 0, 0, 0, 1.0, kNoFlip);
    DrawMarkers(enemyDamage);
    DrawMinimap();
}

// The gauge slides towards the centre by its share of damage, cut to its half of the bar.
void InterfaceGame::DrawGauge(int symbol, float damage, double clipLeft)
{
    // Symbol 8 sets the width of both halves, also when symbol 9 is being drawn, so the two must
    // be equally wide.
    const double w = SymbolWidth(8);
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(clipLeft, 0, w, m_screen.height);
    // With a width of 200, a centre of 400 and damage 0.25, the player's gauge moves to 450 while
    // the clip still ends at 400, which hides the 50 that slid past it.
    m_hudSheet->DrawSymbol(symbol, m_screen.width / 2 + w * damage, m_barY, 0, 0, 0, 1.0, kNoFlip);
    Vtgraphic_State_Pop();
}

// Markers sit right of the centre at their fraction of the enemy's half. At damage 0.25 the limit
// is 0.75: markers at 0.8 and 0.75 are erased and one at 0.5 stays. As the list itself shrinks, a
// later recovery of the base does not bring them back.
void InterfaceGame::DrawMarkers(float enemyDamage)
{
    // A marker goes for good once the enemy base has come down to its share.
    m_markers.erase(std::remove_if(m_markers.begin(), m_markers.end(),
                                   [enemyDamage](float fraction) { return fraction >= 1.0f - enemyDamage; }),
                    m_markers.end());
    const double w = SymbolWidth(8);
    for (float fraction : m_markers)
        m_hudSheet->DrawSymbol(12, m_screen.width / 2 + w * fraction, m_barY, 0, 0, 0, 1.0, kNoFlip);
}

void InterfaceGame::DrawMinimap()
{
    const StageMapData* map = StageMapData::GetInstance();
    // The width is a divisor below, so a map without a size has to leave before that.
    if (map->GetMapWidth() <= 0 || map->GetMapHeight() <= 0)
        return;
    const double w = SymbolWidth(8);
    const double h = SymbolHeight(8);
    // The whole map is squeezed into both halves of the bar: with a half of 200 and a map 4000
    // wide the scale is 0.1, and a unit at 1000 is marked 100 from the bar's left end.
    const double scaleX = 2 * w / map->GetMapWidth();
    // Units that are null are skipped, which lets the calls below pass a missing base or object
    // straight in. The height is fixed at 15, so only the horizontal position of a unit shows.
    auto mark = [this, scaleX](int symbol, const UnitBasic* unit) {
        if (unit)
            m_hudSheet->DrawSymbol(symbol, unit->GetPosition().x * scaleX, 15, 0, 0, 0, 1.0, kNoFlip);
    };
    Vtgraphic_State_Push();
    // Moves the origin to the upper left corner of the bar; the marks use coordinates relative to
    // it, and the pop at the end puts the old origin back.
    Vtgraphic_Translate_Set(m_screen.width / 2 - w, m_barY - h / 2);
    const MapObject* playerBase = map->GetPlayerBase();
    const MapObject* enemyBase = map->GetEnemyBase();
    mark(10, playerBase ? playerBase->unit : nullptr);
    mark(11, enemyBase ? enemyBase->unit : nullptr);
    // Drawing order decides what stays visible where marks overlap: bases lie lowest, then the
    // player's units, and the enemy's come last.
    for (int i = 0; i < m_scene->GetObjectCount(kPlayerLayer); ++i)
        mark(13, m_scene->GetObject(kPlayerLayer, i));
    for (int i = 0; i < m_scene->GetObjectCount(kEnemyLayer); ++i)
        mark(14, m_scene->GetObject(kEnemyLayer, i));
    Vtgraphic_State_Pop();
}

// Shows one of three readings: the time left when there is a limit, the target clock in normal
// battles and card stages, or the infinity score in the remaining infinity battles.
void InterfaceGame::DrawClock()
{
    const double x = m_screen.width / 2 - 5;
    const double y = m_barY + SymbolHeight(6) / 2 - 5;
    const int t = PlaySeconds();
    NumberFont* font = NumberFont::GetInstance();
    m_hudSheet->DrawSymbol(157, m_screen.width / 2, y, 0, 0, 0, 1.0, kNoFlip);
    if (m_timeLimit != -1) {
        // A limit of 180 with 65 seconds played leaves 115. The lower bound of 0 keeps the display
        // from going negative after the limit.
        const int remaining = std::max(m_timeLimit - t, 0);
        font->DrawNumber(kTimeLimitFont, kCentred, static_cast<float>(x), static_cast<float>(y), remaining,
                         kMinutesSeconds);
        if (!m_warningPulse.IsActive())
            return;
        // The pulse's X is an angle in degrees, converted because std::sin takes radians. The
        // scale is 1 at 0 degrees, 1.35 at 90 and back to 1 at 180, while Y sets the opacity.
        const double scale = 1 + 0.35 * std::sin(m_warningPulse.GetX() * kDegrees);
        Vtgraphic_State_Push();
        // Scaling around the number's own point makes the second copy grow in place over the first
        // instead of drifting away from it.
        Vtgraphic_ScaleCenter_Set(x, y);
        Vtgraphic_Scale_Set(scale, scale);
        Vtgraphic_Alpha_Set(m_warningPulse.GetY());
        font->DrawNumber(kTimeLimitFont, kCentred, static_cast<float>(x), static_cast<float>(y), remaining,
                         kHoursMinutesSeconds);
        Vtgraphic_State_Pop();
    } else if (!m_infinityMode || m_cardStage) {
        DrawTargetClock(m_screen.width / 2 - 65, y, t);
    } else {
        font->DrawNumber(kInfinityFont, kCentred, static_cast<float>(x), static_cast<float>(y), GetShownInfinityScore(),
                         NumberFont::kMiddle);
    }
}

void InterfaceGame::DrawTargetClock(double x, double y, int playSeconds)
{
    const TargetClock clock = TargetClock::Measure(playSeconds, m_targetTime);
    if (clock.phase == TargetClock::kHidden)
        return;
    // Stage 45 falls in group 2 and gets symbols 182 and 183. The table covers stages 0 to 59;
    // beyond it the symbols are left out but the time is still drawn.
    const int group = m_stage / 20;
    const bool hasSymbols = group >= 0 && group < static_cast<int>(sizeof kClockSymbols / sizeof kClockSymbols[0]);
    if (hasSymbols)
        m_hudSheet->DrawSymbol(kClockSymbols[group][0], x, y, 0, 0, 0, 1.0, kNoFlip);
    if (hasSymbols && clock.overlayWidth > 0) {
        Vtgraphic_State_Push();
        // Only the left part of the overlay shows, as wide as the clock measured it; the base
        // symbol remains visible to the right.
        Vtgraphic_ClipRect_Set(x, y - 15, clock.overlayWidth, 30);
        m_hudSheet->DrawSymbol(kClockSymbols[group][1], x, y, 0, 0, 0, 1.0, kNoFlip);
        Vtgraphic_State_Pop();
    }
    // This runs on each draw, so the counter serves as a latch that lets the notice open only
    // once. It is also set in world 0, where no notice appears.
    if (clock.phase == TargetClock::kOver && m_clearTimeNotices == 0) {
        m_clearTimeNotices = 1;
        if (m_world != 0)
            ShowClearTimeNotice();
    }
    NumberFont::GetInstance()->DrawNumber(clock.font, kCentred, static_cast<float>(x + 115), static_cast<float>(y),
                                          clock.shown, kMinutesSeconds);
}

void InterfaceGame::ShowClearTimeNotice()
{
    // The target is split into minutes and seconds: 150 fills in 2 and 30, followed by the
    // constant 1.
    const std::string text = TextFormat::Fill(TextScript::GetInstance()->GetText("clear_time_over"),
                                              {m_targetTime / 60, m_targetTime % 60, 1});
    if (PopupAutoText* notice = OpenNotice(text))
        notice->SetScale(1.0, 2.0);
}

void InterfaceGame::DrawBlueCounter()
{
    // Both marker symbols, 20 and 21, are placed by the size of 21, so the counter does not jump
    // when the pause marker changes.
    const double x = m_screen.width - SymbolWidth(21);
    const double y = SymbolHeight(21);
    m_hudSheet->DrawSymbol(IsPauseMarkerSet() ? 21 : 20, x, y, 0, 0, 0, 1.0, kNoFlip);
    m_hudSheet->DrawSymbol(22, x - 50, y, 0, 0, 0, 1.0, kNoFlip);
    // The tween's current value is shown with its fraction cut off, so the number counts along
    // while the tween runs. The digits end at the left edge of symbol 22 and grow leftwards.
    DrawDigits(0, true, x - 50 - SymbolWidth(22), y, static_cast<int>(m_blueTween.GetX()), false);
}

void InterfaceGame::DrawHpBar(int back, int fill, double x, double y, double ratio) const
{
    const double w = SymbolWidth(fill);
    const double h = SymbolHeight(fill);
    m_hudSheet->DrawSymbol(back, x, y, 0, 0, 0, 1.0, kNoFlip);
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(x - w / 2, y - h / 2, w, h);
    // At ratio 1 the fill sits exactly on the bar; at 0.3 with a width of 100 it is moved 70 to
    // the left, and the clip keeps the 30 that still overlap. Symbol 0 then goes over the edges.
    m_hudSheet->DrawSymbol(fill, x - w + w * ratio, y, 0, 0, 0, 1.0, kNoFlip);
    Vtgraphic_State_Pop();
    m_hudSheet->DrawSymbol(0, x, y, 0, 0, 0, 1.0, kNoFlip);
}

void InterfaceGame::DrawHeroPanel()
{
    const double x = SymbolWidth(0) / 2 + 50;
    const double y = m_barY;
    const UnitCharacter* hero = m_scene ? m_scene->GetHero() : nullptr;
    const int hp = hero ? hero->GetHp() : 0;
    // No hero, or a maximum of 0, gives ratio 0, which also sets off the low health pulse below.
    const double ratio = m_heroMaxHp > 0 ? hp / m_heroMaxHp : 0.0;
    const bool petForm = hero && hero->IsPetForm();
    // Symbol 2 is the fill in normal form but the background in pet form, so the pair must be
    // switched together.
    const int back = petForm ? 2 : 1;
    const int fill = petForm ? 129 : 2;
    DrawHpBar(back, fill, x, y, ratio);
    if (ratio <= 0.3) {
        // Restarting as soon as the pulse has ended keeps it looping while health is at 30 percent
        // or less. X enlarges a second copy of the bar from 1 to 1.35 as Y fades it from 1 to 0.
        if (!m_lowHpPulse.IsActive())
            m_lowHpPulse.Start(1.0f, 1.0f, 1.35f, 0.0f, 0.75f, 2);
        Vtgraphic_State_Push();
        Vtgraphic_ScaleCenter_Set(x, y);
        Vtgraphic_Scale_Set(m_lowHpPulse.GetX(), m_lowHpPulse.GetX());
        Vtgraphic_Alpha_Set(m_lowHpPulse.GetY());
        DrawHpBar(back, fill, x, y, ratio);
        Vtgraphic_State_Pop();
    }
    m_hudSheet->DrawSymbol(44, x + 20, y - 15, 0, 0, 0, 1.0, kNoFlip);
    // The maximum runs right from the separator and the current health runs left from it, so
    // symbol 44 stays put however many digits either has.
    DrawDigits(1, false, x + 30, y - 15, static_cast<int>(m_heroMaxHp), false);
    DrawDigits(1, true, x + 10, y - 15, hp, false);
    const double levelX = x + 20 - SymbolWidth(0) / 2 - 30;
    const bool tutorial = TutorialManager::GetInstance()->IsTutorialStage();
    const int level = tutorial ? kTutorialLevelShown : UserDataManager::GetInstance()->GetPlayerValues()->level;
    DrawDigits(0, true, levelX, y + 15, level, false);
    m_hudSheet->DrawSymbol(23, levelX - 22, y - 5, 0, 0, 0, 1.0, kNoFlip);
    // The flash and the pet revival display hang on the hero panel, so they are drawn in infinity
    // mode too.
    DrawDamageFlash();
    m_petRevival.Draw();
}

void InterfaceGame::DrawDamageFlash()
{
    if (!m_damageFlash.IsActive())
        return;
    const double cx = m_screen.width / 2;
    const double cy = m_screen.height / 2;
    Vtgraphic_State_Push();
    // Screens higher than 480 stretch the flash vertically around the centre; the width is left
    // alone.
    if (m_screen.height > 480) {
        Vtgraphic_ScaleCenter_Set(cx, cy);
        Vtgraphic_Scale_Set(1.0, m_screen.height / 480);
    }
    // The same symbol is laid over the centre in its four flip variants, with the tween's X as
    // their common strength.
    for (int flip = 0; flip < 4; ++flip)
        m_hudSheet->DrawSymbol(74, cx, cy, 0, 0, 0, m_damageFlash.GetX(), flip);
    Vtgraphic_State_Pop();
}

void InterfaceGame::DrawManaBar()
{
    const double x = m_manaBarX + 3;
    const double y = m_manaBarY - 5;
    const double w = SymbolWidth(5);
    const double h = SymbolHeight(5);
    // The cast keeps the fraction: 35 of 50 gives 0.7, which moves a fill 100 wide by 30 to the
    // left. A maximum of 0 shows an empty bar.
    const double share = m_maxMana > 0 ? static_cast<double>(m_mana) / m_maxMana : 0.0;
    m_hudSheet->DrawSymbol(4, x, y, 0, 0, 0, 1.0, kNoFlip);
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(x - w / 2, y - h / 2, w, h);
    m_hudSheet->DrawSymbol(5, x - w + w * share, y, 0, 0, 0, 1.0, kNoFlip);
    Vtgraphic_State_Pop();
    m_hudSheet->DrawSymbol(3, x, y, 0, 0, 0, 1.0, kNoFlip);
    m_hudSheet->DrawSymbol(44, x + 20, y - 15, 0, 0, 0, 1.0, kNoFlip);
    DrawDigits(1, false, x + 30, y - 15, m_maxMana, false);
    DrawDigits(1, true, x + 10, y - 15, m_mana, false);
}

void InterfaceGame::DrawStageBanner()
{
    // The tween's Y acts as the on and off switch and its X is the horizontal position.
    if (m_stageBanner.GetY() != 0.0f)
        m_hudSheet->DrawSymbol(119, m_stageBanner.GetX(), m_screen.height / 4, 0, 0, 0, 1.0, kNoFlip);
}

void InterfaceGame::DrawStageLabel()
{
    if (m_infinityMode && !m_cardStage)
        return;
    SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetPause);
    if (!sheet)
        return;
    // The label follows the pause panel, so the pause menu has to exist before this is called.
    const VtPoint panel = m_pauseMenu->GetPanelPoint();
    const double a = panel.x;
    const double b = panel.y;
    NumberFont* font = NumberFont::GetInstance();
    sheet->DrawSymbol(17, a - 120, b - 105, 0, 0, 0, 1.0, kNoFlip);
    font->DrawNumber(kLabelFont, kCentred, static_cast<float>(a - 120 + 78), static_cast<float>(b - 105), m_world + 1,
                     0);
    sheet->DrawSymbol(18, a + 75, b - 105, 0, 0, 0, 1.0, kNoFlip);
    // Numbers are shown from 1 and start over after twenty stages: index 19 shows 20, index 20
    // shows 1 and index 25 shows 6.
    font->DrawNumber(kLabelFont, kCentred, static_cast<float>(a + 75 + 82), static_cast<float>(b - 105),
                     m_stage % 20 + 1, 0);
}

// Draws a number from digit symbols, 24 to 33 in style 0 and 34 to 43 otherwise. With fromRight
// the string is walked backwards and x moves left, so 120 is drawn as 0, 2, 1 and ends at x.
void InterfaceGame::DrawDigits(int style, bool fromRight, double x, double y, int value, bool twoDigits) const
{
    char text[16];
    std::snprintf(text, sizeof text, twoDigits ? "%02d" : "%d", value);
    const int first = style == 0 ? 24 : 34;
    const int length = static_cast<int>(std::char_traits<char>::length(text));
    for (int i = 0; i < length; ++i) {
        const char digit = text[fromRight ? length - 1 - i : i];
        // A minus sign has no symbol and is passed over without moving x, so -5 looks like 5.
        if (digit < '0' || digit > '9')
            continue;
        const int symbol = first + (digit - '0');
        m_hudSheet->DrawSymbol(symbol, x, y, 0, 0, 0, 1.0, kNoFlip);
        // Each step uses the width of the digit just drawn, less 4, so neighbouring digits sit
        // closer than their full widths.
        const double step = SymbolWidth(symbol) - 4;
        x += fromRight ? -step : step;
    }
}

PopupAutoText* InterfaceGame::OpenNotice(const std::string& text)
{
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupAutoText, kNoticeParam, text.c_str());
    PopupAutoText* notice = popups->FindPopupAs<PopupAutoText>(handle, kPopupAutoText);
    // The lookup by handle can come back empty, so callers must also accept a null result.
    if (notice)
        notice->SetShowTime(kNoticeSeconds);
    return notice;
}
