/*
 * Carries a friend's support from the tap on a portrait to the units on the field. Touch claims
 * the slot and sets the state; Step then moves the banner on by one state whenever its tween has
 * ended. The opening state also queues the units with their entry times, and SpawnDueUnits
 * releases them by the game clock, whatever the banner is doing. Build comes first, since it fills
 * the slots and rectangles that Touch and Draw work with. m_friend marks a running support from
 * the tap until the banner has closed.
 */
#include "game/battle/hud/HudFriendSupport.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtMath.h"
#include "engine/platform/system/VtRand.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateSupporting.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPortraitSize = 72.0;
constexpr double kSupportDelay = 3.0;
constexpr float kBannerSeconds = 0.12f;
constexpr float kBannerHoldSeconds = 2.0f;
constexpr float kBannerAngle = 120.0f;
// Spawn places are in metres, the unit the physics body takes; hero and base positions come in
// pixels and are divided by kPixelsPerMetre first.
constexpr double kDefaultSpawnX = 5.0;
constexpr double kBehindBaseSpawnX = 10.0;
constexpr float kSpawnHeight = 1.0f;
constexpr int kSupportMission = 4;
// The tutorial stages whose stand-by friends support without a cooldown.
constexpr int kTutorialWorld = 0;
constexpr int kFirstCooldownStage = 4;

constexpr int kDefaultFace = 137;
constexpr int kFirstStandByFace = 139;
constexpr int kSecondStandByFace = 138;
constexpr int kUsedMark = 47;
constexpr int kPortraitFrame = 133;
constexpr int kBannerBack = 134;
constexpr int kEmptySlotMark = 136;
constexpr int kBannerFaceOffset = -270;
constexpr int kBannerTextSize = 18;

// The base count plus the friend's level over the divisor, rounded half away from zero; a
// divisor of 0 or less leaves the base count alone.
int SupportUnitCount(const SocialUser& user)
{
    const InfiniteModeTable* table = GameDataTable::GetInstance()->GetInfiniteModeTable();
    const int base = table->values[InfiniteModeTable::kSupportBaseCountValue];
    const int divisor = table->values[InfiniteModeTable::kSupportDivisorValue];
    if (divisor <= 0)
        return base;
    // Base 3, divisor 10 and level 25 give 2.5, rounded to 3, so 6 units. The cast to double keeps
    // the fraction that integer division would drop.
    return base + static_cast<int>(std::lround(static_cast<double>(user.m_byLevel) / divisor));
}

// The army id of deck entry *k; an absent entry sends the walk back to entry 0.
int NextArmyId(const SocialUser& user, int* k)
{
    // With entries 0 and 1 filled and 2 absent, successive calls use entries 0, 1, 0, 1. *k must
    // be a valid index on entry and is left as one. If entry 0 is itself absent, its turn gives id
    // 0.
    if (!user.m_army[*k].used)
        *k = 0;
    const SocialUser::ArmyEntry& entry = user.m_army[*k];
    *k = (*k + 1) % SocialUser::kArmyEntries;
    return entry.used ? entry.unitIndex : 0;
}

int FaceSymbol(const SocialUser& user)
{
    // Stand-by friends 1 and 2 have faces of their own; other friends without a loaded picture
    // share the default one.
    switch (user.m_byPlaceholder) {
    case 1:
        return kFirstStandByFace;
    case 2:
        return kSecondStandByFace;
    default:
        return kDefaultFace;
    }
}

VtPoint CentreOf(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

} // namespace

HudFriendSupport::HudFriendSupport(InterfaceGame& hud) : m_hud(hud) {}

void HudFriendSupport::Build()
{
    SocialManager* social = SocialManager::GetInstance();
    for (int i = 0; i < kFriendSlots; ++i) {
        SocialUser* user = social->GetSelectedFriend(i);
        m_slots[i] = FriendSlot{false, user};
        // On a screen 1024 wide the portraits start at x 860 and 943: 72 wide with a gap of 11,
        // and 9 left to the right edge.
        m_portraitRects[i] =
            VtRect::Make(m_hud.m_screen.width - 164 + 83 * i, m_hud.m_screen.height - 89, kPortraitSize, kPortraitSize);
        // Until the picture is there DrawFace shows a symbol instead; it tests m_pImage at every
        // draw, so a picture that arrives later appears by itself.
        if (user && !user->m_pszImageUrl.empty() && !user->m_pImage)
            social->LoadProfileImage(user);
    }
}

bool HudFriendSupport::IsSlotFree(int index) const
{
    // The index is checked before it reaches the array, so callers may pass other numbers and get
    // false.
    if (index != 0 && index != 1)
        return false;
    return m_slots[index].user && !m_slots[index].used;
}

void HudFriendSupport::Touch(const VtPoint& point)
{
    if (m_friend)
        return;
    for (int i = 0; i < kFriendSlots; ++i) {
        FriendSlot& slot = m_slots[i];
        if (!slot.user || slot.used || !VtRect::IsPointOnOrInside(m_portraitRects[i], point))
            continue;
        // Nothing but Build clears this mark, so a slot gives one support per Build.
        slot.used = true;
        m_state = kSupportOpening;
        m_friend = slot.user;
        // Step leaves the banner alone while a tween runs; stopping it lets the next Step open the
        // support.
        m_tween.Stop();
        return;
    }
}

void HudFriendSupport::Step()
{
    m_tween.Update();
    if (m_state != kSupportIdle && !m_tween.IsActive())
        StepBanner();
    // The banner's tweens add up to 0.12 + 2 + 0.12 = 2.24 s, less than the 3 s delay, so units
    // can still be waiting when the state is idle again.
    SpawnDueUnits();
}

void HudFriendSupport::StepBanner()
{
    // The resting values are read before a new tween starts, so the next phase goes on from where
    // the last one ended.
    const float x = m_tween.GetX();
    const float y = m_tween.GetY();
    switch (m_state) {
    case kSupportOpening:
        StartSupport();
        m_state = kSupportHolding;
        break;
    case kSupportHolding:
        // The hold is a tween used as a 2 s timer: the angle stays and the opacity moves by just
        // 0.001.
        m_tween.Start(x, y, x, y + 0.001f, kBannerHoldSeconds, Tween::kLinear);
        m_state = kSupportClosing;
        break;
    case kSupportClosing:
        m_tween.Start(x, y, 0.0f, 0.0f, kBannerSeconds, Tween::kLinear);
        m_state = kSupportClosed;
        break;
    default:
        m_state = kSupportIdle;
        // Frees Touch for the other slot. Units still waiting are unaffected, as they carry their
        // own user pointer.
        m_friend = nullptr;
        break;
    }
}

void HudFriendSupport::StartSupport()
{
    m_tween.Start(0.0f, 0.0f, kBannerAngle, 1.0f, kBannerSeconds, Tween::kLinear);
    ScheduleUnits(m_friend);
    SoundManager::GetInstance()->PlaySound(kSoundSupport);
    const bool standByTutorial =
        m_friend->m_byPlaceholder != 0 && m_hud.m_world == kTutorialWorld && m_hud.m_stage < kFirstCooldownStage;
    // The exempt tutorial friends also add nothing to the daily mission, because RecordCooldown
    // counts that too.
    if (!standByTutorial)
        RecordCooldown(m_friend);
}

void HudFriendSupport::RecordCooldown(SocialUser* user)
{
    user->m_bSupportUsed = 1;
    UserDataManager* data = UserDataManager::GetInstance();
    data->SetSupportCooldown(user->m_llId, static_cast<int>(SocialManager::GetInstance()->GetMessageInterval()), true);
    // Saved at once, so the cooldown doesn't depend on how the battle ends.
    data->SaveSupportCooldowns();
    OnedayMissionProcess::GetInstance()->AddProgress(kSupportMission, -1, 1);
}

double HudFriendSupport::SpawnX() const
{
    const UnitCharacter* hero = m_hud.m_scene ? m_hud.m_scene->GetHero() : nullptr;
    double x = hero && hero->IsAlive() ? hero->GetPosition().x / kPixelsPerMetre : kDefaultSpawnX;
    const UnitBasic* base =
        m_hud.m_scene && m_hud.m_scene->GetTerrain() ? m_hud.m_scene->GetTerrain()->GetPlayerBaseUnit() : nullptr;
    // A hero at 6 m with the base at 8 m gives 10 m, while a base at 4 m leaves 6 m. Without a
    // living hero the base is compared with the 5 m default.
    if (base && base->IsAlive() && base->GetPosition().x / kPixelsPerMetre > x)
        x = kBehindBaseSpawnX;
    return x;
}

void HudFriendSupport::ScheduleUnits(SocialUser* user)
{
    const int count = SupportUnitCount(*user);
    const double x = SpawnX();
    double time = TimeManager::Now() + kSupportDelay;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const int armyId = NextArmyId(*user, &k);
        // Spreads the units out to the left of x: a draw of 12345 leaves 2345, which is 2.345 m.
        const double offset = (VtRand_Next() % 10000) / 1000.0;
        // The user pointer is kept until the unit enters, so the friend's record must outlive the
        // wait.
        m_delayedSpawns.push_back(DelayedSpawn{time, armyId, user, static_cast<float>(x - offset)});
        // Added after the entry is queued, so the first unit comes exactly 3 s after the call; a
        // draw of 250 puts the next one 0.5 s later.
        time += (VtRand_Next() % 100) / 100.0;
    }
}

void HudFriendSupport::SpawnDueUnits()
{
    const double now = TimeManager::Now();
    for (auto it = m_delayedSpawns.begin(); it != m_delayedSpawns.end();) {
        // The scan goes on past entries not yet due, because units of a second support may be
        // queued behind those of the first.
        if (it->time > now) {
            ++it;
            continue;
        }
        // Copied first, as the erase invalidates the entry.
        const DelayedSpawn spawn = *it;
        it = m_delayedSpawns.erase(it);
        UnitCharacter* unit = m_hud.m_scene ? m_hud.m_scene->SummonArmyUnit(spawn.armyId, 0, true, false) : nullptr;
        // The entry is already gone, so a summon that yields no unit is not tried again.
        if (!unit)
            continue;
        unit->ApplySupportScaling(spawn.user);
        unit->GetPhysicsBody()->SetTransform(b2Vec2(spawn.x, kSpawnHeight), 0.0f);
        unit->GetFSM()->ChangeState(StateSupporting::Instance());
    }
}

void HudFriendSupport::DrawFace(const SocialUser& user, const VtRect& box) const
{
    if (user.m_pImage) {
        // The picture is placed by its top left corner and fitted to the box, the symbol below by
        // the centre and at its own size.
        Vtgraphic_Image_DrawPart(user.m_pImage, box.x, box.y, box.width, box.height, 0, 0, 0);
        return;
    }
    const VtPoint centre = CentreOf(box);
    m_hud.m_hudSheet->DrawSymbol(FaceSymbol(user), centre.x, centre.y, 0, 0, 0, 1.0, 0);
}

void HudFriendSupport::Draw() const
{
    for (int i = 0; i < kFriendSlots; ++i) {
        const FriendSlot& slot = m_slots[i];
        if (!slot.user)
            continue;
        DrawFace(*slot.user, m_portraitRects[i]);
        const VtPoint centre = CentreOf(m_portraitRects[i]);
        if (slot.used)
            m_hud.m_hudSheet->DrawSymbol(kUsedMark, centre.x, centre.y, 0, 0, 0, 1.0, 0);
    }
    // One frame symbol serves both portraits and is drawn after them, so that it covers their
    // edges.
    m_hud.m_hudSheet->DrawSymbol(kPortraitFrame, m_hud.m_screen.width - 5, m_hud.m_screen.height - 14, 0, 0, 0, 1.0, 0);
    for (int i = 0; i < kFriendSlots; ++i) {
        // Not free means no friend or already used, so a used portrait gets this mark on top of
        // its own.
        if (IsSlotFree(i))
            continue;
        const VtPoint centre = CentreOf(m_portraitRects[i]);
        m_hud.m_hudSheet->DrawSymbol(kEmptySlotMark, centre.x, centre.y, 0, 0, 0, 1.0, 0);
    }
    DrawBanner();
}

void HudFriendSupport::DrawBanner() const
{
    if (m_state == kSupportIdle || !m_friend)
        return;
    const double cx = m_hud.m_screen.width / 2;
    const double cy = m_hud.m_screen.height / 4;
    // Angle 0 gives scale 0: the banner grows from nothing and shrinks back to it when closing
    // returns the angle to 0.
    const double scale = 1.2 * VtMath::GetInstance()->Sin(m_tween.GetX());
    // The push and pop keep the banner's scale and opacity from reaching whatever is drawn next.
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(cx, cy);
    Vtgraphic_Scale_Set(scale, scale);
    Vtgraphic_Alpha_Set(m_tween.GetY());
    const VtRect face =
        VtRect::Make(cx + kBannerFaceOffset - kPortraitSize / 2, cy - kPortraitSize / 2, kPortraitSize, kPortraitSize);
    DrawFace(*m_friend, face);
    m_hud.m_hudSheet->DrawSymbol(kBannerBack, cx, cy, 0, 0, 0, m_tween.GetY(), 0);
    const std::string text =
        std::string(m_friend->m_szNickname) + " " + TextScript::GetInstance()->GetText("social_text_07");
    const VtGraphic_Color white = VtGraphic_Color::Make(1.0, 1.0, 1.0);
    StringManager::GetInstance()->DrawText(VtRect::Make(cx - 185, cy - 5, 420, 30), text.c_str(), 0, white,
                                           kBannerTextSize, 0.0f, false);
    Vtgraphic_State_Pop();
}
