#include "game/battle/hud/InterfaceGameDefenceMode.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitBasic.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kBarBack = 7;
// The bar's own pieces stand this far past 20-29, where the same sheet holds the stage HUD's pause button, blue
// icon, level plate and digits.
constexpr int kDefenceBarShift = 180;
constexpr int kHealthFrame = kDefenceBarShift + 20;
constexpr int kHealthFill = kDefenceBarShift + 21;
constexpr int kHealthyFace = kDefenceBarShift + 22;
constexpr int kTimeFrame = kDefenceBarShift + 26;
constexpr int kTimeFill = kDefenceBarShift + 27;
constexpr int kWaveMarkAnimation = 28;
constexpr int kNowMark = kDefenceBarShift + 29;
constexpr int kIntroAnimation = 19;
constexpr int kIntroFont = 2;
constexpr double kHealthHalfWidth = 139.0;
constexpr double kTimeHalfWidth = 109.0;
constexpr double kTimeWidth = 219.0;
constexpr double kTimeRowOffset = 30.0;

const UnitBasic* PlayerBaseUnit()
{
    const MapObject* base = StageMapData::GetInstance()->GetPlayerBase();
    return base ? base->unit : nullptr;
}

} // namespace

InterfaceGameDefenceMode::InterfaceGameDefenceMode(SceneGame* scene, bool infinityFlag)
    : InterfaceGame(scene, infinityFlag)
{
    ReadWaves();
    if (const UnitBasic* base = PlayerBaseUnit()) {
        m_baseMaxHp = base->GetMaxHp();
        m_baseHp = base->GetHp();
    }
    AddMana(GetMaxMana());
    StartWaveBanner(GetStage() + 1);
}

void InterfaceGameDefenceMode::ReadWaves()
{
    const StageMapData* map = StageMapData::GetInstance();
    for (int i = 0; i < map->GetWaveCount(); ++i) {
        const StageWaveRecord* wave = map->GetWave(i);
        if (wave->triggerKind == kWarningTrigger)
            m_waveTimes.push_back(wave->startTime);
    }
    m_defenceTime = map->GetLastWaveTime();
}

void InterfaceGameDefenceMode::RefreshBaseHp()
{
    const UnitBasic* base = PlayerBaseUnit();
    m_baseHp = base ? base->GetHp() : 0;
}

// A base without maximum hit points counts as lost.
double InterfaceGameDefenceMode::BaseShare() const
{
    return m_baseMaxHp > 0 ? static_cast<double>(m_baseHp) / m_baseMaxHp : 0.0;
}

int InterfaceGameDefenceMode::GetFaceClass() const
{
    if (!PlayerBaseUnit())
        return 0;
    const double r = BaseShare();
    if (r >= 0.7 && r <= 1.0)
        return 3;
    return r >= 0.3 && r < 0.7 ? 2 : 1;
}

// A defence without time counts as fully played.
double InterfaceGameDefenceMode::GetDefenceShare() const
{
    if (m_defenceTime <= 0.0)
        return 1.0;
    return std::min(StageMapData::GetInstance()->GetPlayTime() / m_defenceTime, 1.0);
}

std::vector<double> InterfaceGameDefenceMode::GetWaveMarksAhead() const
{
    std::vector<double> marks;
    if (m_defenceTime <= 0.0)
        return marks;
    const double played = GetDefenceShare();
    for (double time : m_waveTimes) {
        const double share = time / m_defenceTime;
        if (played < share)
            marks.push_back(share);
    }
    return marks;
}

void InterfaceGameDefenceMode::Draw()
{
    InterfaceGame::Draw();
    DrawIntro();
}

void InterfaceGameDefenceMode::DrawStatusBar()
{
    SpriteDataManager* sheet = GetHudSheet();
    RefreshBaseHp();
    const double x = GetScreen().width / 2;
    const double y = GetBarY();
    sheet->DrawSymbol(kBarBack, x, y, 0, 0, 0, 1.0, 0);
    DrawBaseHealth(x, y, GetFaceClass());
    DrawDefenceTime(x, y + kTimeRowOffset);
    DrawBlueCounter();
    DrawHeroPanel();
}

void InterfaceGameDefenceMode::DrawBaseHealth(double x, double y, int faceClass)
{
    SpriteDataManager* sheet = GetHudSheet();
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(x - kHealthHalfWidth, 0, 2 * kHealthHalfWidth * BaseShare(), GetScreen().height);
    sheet->DrawSymbol(kHealthFill, x, y, 0, 0, 0, 1.0, 0);
    Vtgraphic_State_Pop();
    sheet->DrawSymbol(kHealthFrame, x, y, 0, 0, 0, 1.0, 0);
    sheet->DrawSymbol(kHealthyFace + 3 - faceClass, x, y, 0, 0, 0, 1.0, 0);
}

void InterfaceGameDefenceMode::DrawDefenceTime(double x, double y)
{
    SpriteDataManager* sheet = GetHudSheet();
    const double left = x - kTimeHalfWidth;
    const double played = GetDefenceShare();
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(left, 0, kTimeWidth * (1 - played), GetScreen().height);
    sheet->DrawSymbol(kTimeFill, x, y, 0, 0, 0, 1.0, 0);
    Vtgraphic_State_Pop();
    sheet->DrawSymbol(kTimeFrame, x, y, 0, 0, 0, 1.0, 0);
    const double now = TimeManager::GetInstance()->GetTotalTime();
    for (double share : GetWaveMarksAhead())
        sheet->DrawAnimation(kWaveMarkAnimation, now, 0.0, left + kTimeWidth * (1 - share), y, 0.0, 0.0, 0.0, 1.0, 1.0,
                             1.0, 0);
    sheet->DrawSymbol(kNowMark, left + kTimeWidth * (1 - played), y, 0, 0, 0, 1.0, 0);
}

void InterfaceGameDefenceMode::UpdateRival()
{
    if (!GetStageRecord())
        return;
    const UserDataManager* user = UserDataManager::GetInstance();
    const double weighted = user->GetBattleDamage() / 1000.0 * (GetStage() * 5 + 5) + user->GetSkillDamage() * 0.5;
    RefreshBaseHp();
    ChooseRival(static_cast<int>(std::floor(weighted)) * GetFaceClass());
}

void InterfaceGameDefenceMode::UpdateIntro()
{
    if (m_introDone)
        return;
    StepWaveBanner(UserDataManager::GetInstance()->IsDefenceStage());
    m_introDone = !IsWaveBannerRunning();
}

void InterfaceGameDefenceMode::DrawIntro()
{
    if (m_introDone || UserDataManager::GetInstance()->IsDefenceStage() || !GetHudSheet())
        return;
    const double y0 = HudWaveBanner::kHeightShare * GetScreen().height;
    const double x = GetBannerA().GetX();
    DrawBannerBands(y0);
    GetHudSheet()->DrawAnimation(kIntroAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0, x + 50, y0, 0.0, 0.0,
                                 0.0, 1.0, 1.0, 1.0, 0);
    NumberFont::GetInstance()->DrawNumber(kIntroFont, kCentred, static_cast<float>(x - 70), static_cast<float>(y0),
                                          GetWaveNumber(), NumberFont::kMiddle);
}
