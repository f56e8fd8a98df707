// The battle interface's friend support and pet revival. Two friend portraits sit at the
// bottom right; tapping one shows a short banner and brings that friend's army units in from
// 3 s later, one by one, and puts the friend on a support cooldown. With a pet selected and
// enough leaf a revival button shows at the top left; tapping it asks the battle to buy the
// pet's revival. Without enough leaf a notice says so, once.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtMath.h"
#include "engine/platform/system/VtRand.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/PopupAutoText.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateSupporting.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

namespace {

// Runs friend support and pet revival as small state machines: a touch only sets flags, and the
// step methods act on them later. A tapped portrait sets m_supportFriend and m_supportState,
// StepFriendSupport carries the banner through its phases, and the opening phase queues the
// friend's units in m_delayedSpawns. That queue is worked off independently of the banner. The
// revival passes from offered to accepted to settled, and settled ends it. The drawing methods
// read this state and do not change it.
constexpr double kPortraitSize = 72.0;
constexpr double kSupportDelay = 3.0;
constexpr float kBannerSeconds = 0.12f;
constexpr float kBannerHoldSeconds = 2.0f;
constexpr float kBannerAngle = 120.0f;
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
constexpr int kRevivalAnimation = 17;
constexpr int kRevivalPriceFont = 1;
constexpr int kBannerTextSize = 18;

constexpr int kNoticeParam = 20;
constexpr float kNoticeSeconds = 4.0f;

// The base count plus the friend's level over the divisor, rounded half away from zero; a
// divisor of 0 or less leaves the base count alone.
int SupportUnitCount(const SocialUser& user)
{
    const InfiniteModeTable* table = GameDataTable::GetInstance()->GetInfiniteModeTable();
    const int base = table->values[InfiniteModeTable::kSupportBaseCountValue];
    const int divisor = table->values[InfiniteModeTable::kSupportDivisorValue];
    if (divisor <= 0)
        return base;
    // The cast makes the quotient fractional before rounding: level 25 over divisor 10 is 2.5,
    // which rounds to 3, so a base count of 3 gives 6 units.
    return base + static_cast<int>(std::lround(static_cast<double>(user.m_byLevel) / divisor));
}

// The army id of deck entry *k; an absent entry sends the walk back to entry 0.
int NextArmyId(const SocialUser& user, int* k)
{
    // With entries 0 to 2 filled and 3 absent, successive calls use 0, 1, 2, 0, 1 and so on. The
    // modulo keeps the index inside the array for the next call. If entry 0 is absent too, the id
    // returned is 0.
    if (!user.m_army[*k].used)
        *k = 0;
    const SocialUser::ArmyEntry& entry = user.m_army[*k];
    *k = (*k + 1) % SocialUser::kArmyEntries;
    return entry.used ? entry.unitIndex : 0;
}

int FaceSymbol(const SocialUser& user)
{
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

// Resets both slots for a new battle and lays out the touch areas that the touch and drawing
// methods share.
void InterfaceGame::BuildFriendSupport()
{
    SocialManager* social = SocialManager::GetInstance();
    for (int i = 0; i < kFriendSlots; ++i) {
        SocialUser* user = social->GetSelectedFriend(i);
        m_friendSlots[i] = FriendSlot{false, user};
        // On a screen 800 wide the portraits start at 636 and 719. A step of 83 with a size of 72
        // leaves a gap of 11 between them.
        m_portraitRects[i] =
            VtRect::Make(m_screen.width - 164 + 83 * i, m_screen.height - 89, kPortraitSize, kPortraitSize);
        // Only friends with an address for their picture and none loaded yet are requested; until
        // a picture is there, DrawFriendFace falls back to a symbol.
        if (user && !user->m_pszImageUrl.empty() && !user->m_pImage)
            social->LoadProfileImage(user);
    }
    m_revivalRect = VtRect::Make(20, 100, 70, 70);
}

bool InterfaceGame::IsFriendSlotFree(int index) const
{
    // Guards the array access below; an index outside the two slots counts as not free.
    if (index != 0 && index != 1)
        return false;
    return m_friendSlots[index].user && !m_friendSlots[index].used;
}

// One support at a time: a tap while a banner runs is ignored.
void InterfaceGame::TouchPortraits(const VtPoint& point)
{
    if (m_supportFriend)
        return;
    for (int i = 0; i < kFriendSlots; ++i) {
        FriendSlot& slot = m_friendSlots[i];
        if (!slot.user || slot.used || !VtRect::IsPointOnOrInside(m_portraitRects[i], point))
            continue;
        // Marked at the tap and not at the arrival of the units, so the same friend slot cannot be
        // used a second time.
        slot.used = true;
        m_supportState = kSupportOpening;
        m_supportFriend = slot.user;
        // With the tween stopped, the next StepFriendSupport finds it inactive and goes straight
        // into the opening phase.
        m_supportTween.Stop();
        return;
    }
}

void InterfaceGame::StepFriendSupport()
{
    m_supportTween.Update();
    // The state names the phase that is due when the running tween ends, so nothing advances while
    // the tween is still active.
    if (m_supportState != kSupportIdle && !m_supportTween.IsActive())
        StepSupportBanner();
    // Called regardless of the banner's state, because the units fall due after the banner has
    // already closed.
    SpawnDueSupportUnits();
}

// Each phase starts the next tween and sets the state that follows it: 0.12 s opening, 2 s
// holding, 0.12 s closing. A last call then clears everything.
void InterfaceGame::StepSupportBanner()
{
    // Read before any new start, so that the next tween continues from where the last one ended.
    const float x = m_supportTween.GetX();
    const float y = m_supportTween.GetY();
    switch (m_supportState) {
    case kSupportOpening:
        StartSupport();
        m_supportState = kSupportHolding;
        break;
    case kSupportHolding:
        // Y moves by just 0.001 here, so the banner practically stands still while the tween
        // serves as a timer.
        m_supportTween.Start(x, y, x, y + 0.001f, kBannerHoldSeconds, Tween::kLinear);
        m_supportState = kSupportClosing;
        break;
    case kSupportClosing:
        m_supportTween.Start(x, y, 0.0f, 0.0f, kBannerSeconds, Tween::kLinear);
        m_supportState = kSupportClosed;
        break;
    default:
        m_supportState = kSupportIdle;
        // Clearing the friend is what lets TouchPortraits accept a tap again.
        m_supportFriend = nullptr;
        break;
    }
}

void InterfaceGame::StartSupport()
{
    // X runs from 0 to 120 as the angle behind the banner's scale and Y from 0 to 1 as its
    // opacity; the closing phase takes both back to 0.
    m_supportTween.Start(0.0f, 0.0f, kBannerAngle, 1.0f, kBannerSeconds, Tween::kLinear);
    ScheduleSupportUnits(m_supportFriend);
    SoundManager::GetInstance()->PlaySound(kSoundSupport);
    // A stand-by friend in world 0, stages 0 to 3, gets no cooldown. The daily mission progress is
    // counted in the same call, so it is skipped as well.
    const bool standByTutorial =
        m_supportFriend->m_byPlaceholder != 0 && m_world == kTutorialWorld && m_stage < kFirstCooldownStage;
    if (!standByTutorial)
        RecordSupportCooldown(m_supportFriend);
}

void InterfaceGame::RecordSupportCooldown(SocialUser* user)
{
    user->m_bSupportUsed = 1;
    UserDataManager* data = UserDataManager::GetInstance();
    data->SetSupportCooldown(user->m_llId, static_cast<int>(SocialManager::GetInstance()->GetMessageInterval()), true);
    // Saving follows the change so that the new cooldown is part of what is stored.
    data->SaveSupportCooldowns();
    OnedayMissionProcess::GetInstance()->AddProgress(kSupportMission, -1, 1);
}

// The hero's x, or 5 m without a living hero; 10 m when the player's base stands right of it.
double InterfaceGame::SupportSpawnX() const
{
    const UnitCharacter* hero = m_scene ? m_scene->GetHero() : nullptr;
    // Unit positions are in pixels, while the result ends up in a Box2D transform in metres, hence
    // the division.
    double x = hero && hero->IsAlive() ? hero->GetPosition().x / kPixelsPerMetre : kDefaultSpawnX;
    const UnitBasic* base = m_scene && m_scene->GetTerrain() ? m_scene->GetTerrain()->GetPlayerBaseUnit() : nullptr;
    // A hero at 3 m with a living base at 6 m gives 10 m. Without a base, or with one left of the
    // hero, the hero's place is kept.
    if (base && base->IsAlive() && base->GetPosition().x / kPixelsPerMetre > x)
        x = kBehindBaseSpawnX;
    return x;
}

// Only fills the queue; SpawnDueSupportUnits creates the units. The entries keep the friend's
// pointer, so the friend must stay alive until the last one has been worked off.
void InterfaceGame::ScheduleSupportUnits(SocialUser* user)
{
    const int count = SupportUnitCount(*user);
    const double x = SupportSpawnX();
    double time = TimeManager::Now() + kSupportDelay;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const int armyId = NextArmyId(*user, &k);
        // Spreads the units to the left of the spawn point by less than 10 m: at 20 m a draw of
        // 2500 gives an offset of 2.5 and a place at 17.5 m.
        const double offset = (VtRand_Next() % 10000) / 1000.0;
        m_delayedSpawns.push_back(DelayedSpawn{time, armyId, user, static_cast<float>(x - offset)});
        // Times add up, so units follow one another with gaps below one second; a draw of 50 puts
        // the next one 0.5 s later.
        time += (VtRand_Next() % 100) / 100.0;
    }
}

void InterfaceGame::SpawnDueSupportUnits()
{
    const double now = TimeManager::Now();
    for (auto it = m_delayedSpawns.begin(); it != m_delayedSpawns.end();) {
        if (it->time > now) {
            ++it;
            continue;
        }
        // Copied first because erasing destroys the entry; the loop goes on from the iterator that
        // erase returns.
        const DelayedSpawn spawn = *it;
        it = m_delayedSpawns.erase(it);
        UnitCharacter* unit = m_scene ? m_scene->SummonArmyUnit(spawn.armyId, 0, true, false) : nullptr;
        // The entry is already gone from the queue at this point, so a unit that could not be
        // summoned is dropped and not tried again.
        if (!unit)
            continue;
        unit->ApplySupportScaling(spawn.user);
        // Box2D does not allow SetTransform while its world is stepping, so this method has to run
        // outside the physics step.
        unit->GetPhysicsBody()->SetTransform(b2Vec2(spawn.x, kSpawnHeight), 0.0f);
        unit->GetFSM()->ChangeState(StateSupporting::Instance());
    }
}

void InterfaceGame::StepPetRevival()
{
    // Once settled, the revival stays closed, and without a selected pet it never begins.
    if (m_revivalSettled || !UserDataManager::GetInstance()->GetSelectedPet())
        return;
    if (!m_revivalOffered) {
        OfferPetRevival();
        // Offering and accepting take separate calls, since the button must be on screen before it
        // can be tapped.
        return;
    }
    if (!m_revivalAccepted)
        return;
    m_revivalOffered = false;
    m_revivalAccepted = false;
    // Settled before the hero is looked up, so an accepted offer is used up even if the hero is
    // gone and no request goes out.
    m_revivalSettled = true;
    if (!m_scene || !m_scene->GetHero())
        return;
    m_scene->RequestPetRevival();
    SoundManager* sound = SoundManager::GetInstance();
    // Stopping first makes the sound start from the beginning if it is still playing.
    sound->StopSound(kSoundSwitch);
    sound->PlaySound(kSoundSwitch);
}

// Offered from the stage's price minus one leaf on; below that the notice, once.
void InterfaceGame::OfferPetRevival()
{
    const UnitCharacter* hero = m_scene ? m_scene->GetHero() : nullptr;
    // Nothing is settled here, so the offer is tried again on later steps, for instance once the
    // hero is no longer in pet form.
    if (!hero || hero->IsPetForm() || !m_stageRecord)
        return;
    const int price = m_stageRecord->petRevivalPrice;
    if (UserDataManager::GetInstance()->GetPlayerValues()->leaf >= price - 1) {
        m_revivalOffered = true;
        return;
    }
    // Keeps the notice from returning on the next step. It also closes the revival, so leaf gained
    // afterwards does not bring the button up.
    m_revivalSettled = true;
    m_revivalOffered = false;
    m_revivalAccepted = false;
    ShowPetRevivalNotice(price);
}

void InterfaceGame::ShowPetRevivalNotice(int price)
{
    const std::string text = TextFormat::Fill(TextScript::GetInstance()->GetText("pet_revival"), {price});
    OpenNotice(text);
}

PopupAutoText* InterfaceGame::OpenNotice(const std::string& text)
{
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupAutoText, kNoticeParam, text.c_str());
    PopupAutoText* notice = popups->FindPopupAs<PopupAutoText>(handle, kPopupAutoText);
    if (notice)
        notice->SetShowTime(kNoticeSeconds);
    return notice;
}

bool InterfaceGame::TouchRevivalButton(const VtPoint& point)
{
    // The half-open test leaves out the right and bottom edges: with the area from 20 to 90, x =
    // 20 hits and x = 90 misses.
    if (!m_revivalOffered || m_revivalSettled || !VtRect::IsPointInsideHalfOpen(m_revivalRect, point) ||
        !HasLivingHero())
        return false;
    // Only a flag is set; StepPetRevival makes the request. The result tells the caller whether
    // the tap hit the button.
    m_revivalAccepted = true;
    return true;
}

void InterfaceGame::DrawFriendFace(const SocialUser& user, const VtRect& box) const
{
    if (user.m_pImage) {
        Vtgraphic_Image_DrawPart(user.m_pImage, box.x, box.y, box.width, box.height, 0, 0, 0);
        return;
    }
    // Pictures are placed by their upper left corner but symbols by their centre, so the fallback
    // needs the middle of the box.
    const VtPoint centre = CentreOf(box);
    m_hudSheet->DrawSymbol(FaceSymbol(user), centre.x, centre.y, 0, 0, 0, 1.0, 0);
}

void InterfaceGame::DrawPortraits()
{
    for (int i = 0; i < kFriendSlots; ++i) {
        const FriendSlot& slot = m_friendSlots[i];
        if (!slot.user)
            continue;
        DrawFriendFace(*slot.user, m_portraitRects[i]);
        const VtPoint centre = CentreOf(m_portraitRects[i]);
        if (slot.used)
            m_hudSheet->DrawSymbol(kUsedMark, centre.x, centre.y, 0, 0, 0, 1.0, 0);
    }
    m_hudSheet->DrawSymbol(kPortraitFrame, m_screen.width - 5, m_screen.height - 14, 0, 0, 0, 1.0, 0);
    for (int i = 0; i < kFriendSlots; ++i) {
        // Not free covers both an empty and a used slot, so a used one carries mark 47 below the
        // frame and mark 136 above it.
        if (IsFriendSlotFree(i))
            continue;
        const VtPoint centre = CentreOf(m_portraitRects[i]);
        m_hudSheet->DrawSymbol(kEmptySlotMark, centre.x, centre.y, 0, 0, 0, 1.0, 0);
    }
    DrawSupportBanner();
}

void InterfaceGame::DrawSupportBanner()
{
    if (m_supportState == kSupportIdle || !m_supportFriend)
        return;
    const double cx = m_screen.width / 2;
    const double cy = m_screen.height / 4;
    const double scale = 1.2 * VtMath::GetInstance()->Sin(m_supportTween.GetX());
    Vtgraphic_State_Push();
    // Scaling from the middle of the banner keeps face, background and text together while they
    // grow and shrink.
    Vtgraphic_ScaleCenter_Set(cx, cy);
    Vtgraphic_Scale_Set(scale, scale);
    Vtgraphic_Alpha_Set(m_supportTween.GetY());
    // The face is centred 270 left of the banner's middle: with the middle at 400 it spans 94 to
    // 166.
    const VtRect face =
        VtRect::Make(cx + kBannerFaceOffset - kPortraitSize / 2, cy - kPortraitSize / 2, kPortraitSize, kPortraitSize);
    DrawFriendFace(*m_supportFriend, face);
    m_hudSheet->DrawSymbol(kBannerBack, cx, cy, 0, 0, 0, m_supportTween.GetY(), 0);
    const std::string text =
        std::string(m_supportFriend->m_szNickname) + " " + TextScript::GetInstance()->GetText("social_text_07");
    const VtGraphic_Color white = VtGraphic_Color::Make(1.0, 1.0, 1.0);
    StringManager::GetInstance()->DrawText(VtRect::Make(cx - 185, cy - 5, 420, 30), text.c_str(), 0, white,
                                           kBannerTextSize, 0.0f, false);
    Vtgraphic_State_Pop();
}

void InterfaceGame::DrawRevivalButton()
{
    // The price comes from the stage record, so the button needs it as well as an open offer.
    if (!m_revivalOffered || !m_stageRecord)
        return;
    const VtPoint centre = CentreOf(m_revivalRect);
    m_hudSheet->DrawAnimation(kRevivalAnimation, TimeManager::Now(), 0, centre.x, centre.y, 0, 0, 0, 1, 1, 1, 0);
    // With the button's centre at 55, 135 the price ends at x = 47 on the height 160 and grows to
    // the left.
    NumberFont::GetInstance()->DrawNumber(kRevivalPriceFont, kRightAligned, static_cast<float>(centre.x - 8),
                                          static_cast<float>(centre.y + 25), m_stageRecord->petRevivalPrice, 0);
}
