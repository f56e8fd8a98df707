/*
 * Runs a derived tutorial's Step and Paint only while it is active, and supplies the drawing and
 * tween helpers they share. UpdateWarnings turns what happens in the battle into two end times on
 * the game clock, and DrawWarnings shows each warning while the clock is short of its end. A
 * derived class therefore calls the first from Step and the second from Paint.
 */
#include "game/battle/tutorial/IngameTutorial.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtMath.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SceneGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/UnitCharacter.h"

namespace {

constexpr double kBehindMetres = 2.0;
constexpr int kEnemyBehindWarning = 9;
constexpr int kBaseHitWarning = 10;
constexpr double kWarningX = 20.0;
constexpr double kWarningGap = 80.0;
constexpr double kPanelTop = 70.0;
constexpr double kPanelBob = 15.0;
constexpr double kDimAlpha = 0.4;

const UnitBox2dObject* PlayerBase(const SceneGame* scene)
{
    const Terrain* terrain = scene ? scene->GetTerrain() : nullptr;
    return terrain ? terrain->GetPlayerBaseUnit() : nullptr;
}

} // namespace

IngameTutorial::IngameTutorial(SceneGame* scene)
    : m_screen(VtDevice_GetScreenRect()), m_sprite(SpriteDataManagerAtlas::GetInstance()->Get(kSheetInGameTutorial)),
      m_scene(scene)
{
    // The tutorial stages always have a player base; without one the first reading counts as a change.
    const UnitBox2dObject* base = PlayerBase(scene);
    m_lastBaseHp = base ? base->GetMaxHp() : 0;
}

IngameTutorial::~IngameTutorial() = default;

void IngameTutorial::Update()
{
    if (m_active)
        Step();
}

void IngameTutorial::Draw()
{
    if (m_active)
        Paint();
}

InterfaceGame* IngameTutorial::GetHud() const
{
    return m_scene ? m_scene->GetHud() : nullptr;
}

double IngameTutorial::Now()
{
    return TimeManager::GetInstance()->GetTotalTime();
}

void IngameTutorial::PlayHintSound()
{
    SoundManager::GetInstance()->PlaySound(kSoundReady);
}

void IngameTutorial::UpdateWarnings()
{
    // CheckEnemyBehind uses the hero without testing for null, so both checks wait until there is
    // one.
    if (!m_scene || !m_scene->GetHero())
        return;
    const double now = Now();
    CheckBaseHit(now);
    CheckEnemyBehind(now);
}

void IngameTutorial::CheckBaseHit(double now)
{
    const UnitBox2dObject* base = PlayerBase(m_scene);
    // The stored hit points stay untouched while a warning runs, so a later change is still found:
    // after a hit at 10 s the warning ends at 14; a hit at 12 s is not recorded, and the first
    // check past 14 sees the difference and starts another 4 s. A rise counts as well as a loss.
    if (!base || now <= m_baseHitUntil || base->GetHp() == m_lastBaseHp)
        return;
    m_baseHitUntil = now + kWarningSeconds;
    m_lastBaseHp = base->GetHp();
}

void IngameTutorial::CheckEnemyBehind(double now)
{
    if (UserDataManager::GetInstance()->IsDefenceBattle()) {
        m_enemyBehindUntil = 0.0;
        return;
    }
    const double heroX = m_scene->GetHero()->GetPosition().x;
    for (int i = 0; i < m_scene->GetObjectCount(kEnemyLayer); ++i) {
        const UnitBasic* enemy = m_scene->GetObject(kEnemyLayer, i);
        // Positions are in world pixels, so the 2 m are scaled; an enemy exactly 2 m behind does
        // not count yet.
        if (!enemy || enemy->GetPosition().x + kBehindMetres * kPixelsPerMetre >= heroX)
            continue;
        // Renewed only after it has run out; one enemy behind is enough to end the search.
        if (now > m_enemyBehindUntil)
            m_enemyBehindUntil = now + kWarningSeconds;
        return;
    }
    // With no enemy behind, the warning goes at once instead of lasting out its 4 s.
    m_enemyBehindUntil = 0.0;
}

// The base warning moves up into the first one's place when that one is not shown.
void IngameTutorial::DrawWarnings() const
{
    const double now = Now();
    double y = m_screen.height / 4;
    if (now < m_enemyBehindUntil) {
        DrawAnimation(kEnemyBehindWarning, kWarningX, y, now);
        y += kWarningGap;
    }
    if (now < m_baseHitUntil)
        DrawAnimation(kBaseHitWarning, kWarningX, y, now);
}

void IngameTutorial::DrawAnimation(int animation, double x, double y, double elapsed, double scale, double alpha,
                                   int flip) const
{
    if (m_sprite)
        m_sprite->DrawAnimation(animation, elapsed, 0, x, y, 0, 0, 0, scale, scale, alpha, flip);
}

void IngameTutorial::DrawInWorld(int animation, const VtPoint& point) const
{
    GameCamera* camera = GameCamera::GetInstance();
    double offsetX = 0.0;
    double offsetY = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    camera->GetDrawOffset(&offsetX, &offsetY, &centreX, &centreY);
    const double zoom = camera->GetZoom();
    // The camera's transform must apply to this animation alone; without the matching pop, later
    // drawing in screen points would be shifted and zoomed too.
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(centreX, centreY);
    Vtgraphic_Scale_Set(zoom, zoom);
    Vtgraphic_Translate_Set(offsetX, offsetY);
    DrawAnimation(animation, point.x, point.y, Now());
    Vtgraphic_State_Pop();
}

void IngameTutorial::DrawPanel(int animation, double bobDegrees, double elapsed, double scale, double alpha) const
{
    // The height swings between 55 and 85: 90 degrees gives 70 + 15, 270 degrees gives 70 - 15.
    const double y = kPanelTop + kPanelBob * VtMath::GetInstance()->Sin(bobDegrees);
    DrawAnimation(animation, m_screen.width / 2, y, elapsed, scale, alpha);
}

void IngameTutorial::Dim(const VtRect& rect)
{
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(kDimAlpha);
    Vtgraphic_Color_Set(0, 0, 0);
    Vtgraphic_Rect_Fill(rect.x, rect.y, rect.width, rect.height);
    Vtgraphic_State_Pop();
}

void IngameTutorial::KeepBobbing(Tween* bob)
{
    bob->Update();
    // 359 and 0 degrees are neighbouring angles, so the restart makes no visible jump.
    if (!bob->IsActive())
        bob->Start(0.0f, 0.0f, 359.0f, 0.0f, 2.0f, Tween::kLinear);
}

void IngameTutorial::StartWobble(Tween* wobble)
{
    wobble->Start(0.0f, 0.35f, 1080.0f, 0.0f, 0.75f, Tween::kLinear);
}

double IngameTutorial::WobbleScale(const Tween& wobble)
{
    // A twelfth of the way through the wobble x is 90 and y about 0.32, giving a scale of 1.32; at
    // the end y is 0 and the scale exactly 1.
    return VtMath::GetInstance()->Sin(wobble.GetX()) * wobble.GetY() + 1.0;
}
