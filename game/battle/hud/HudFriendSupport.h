#pragma once
// The battle interface's friend support. Two friend portraits sit at the bottom right;
// tapping one shows a short banner and brings that friend's army units in from 3 s later, one
// by one, and puts the friend on a support cooldown. Owned by the battle interface. Frame
// thread.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

#include <vector>

class InterfaceGame;
class SpriteDataManager;
struct SocialUser;

class HudFriendSupport {
  public:
    explicit HudFriendSupport(InterfaceGame& hud);

    // The selected friends of slots 0 and 1, their portraits loading when not cached.
    void Build();
    // Slot 0 or 1 has a friend whose support has not been called yet.
    bool IsSlotFree(int index) const;
    // One support at a time: a tap while a banner runs is ignored.
    void Touch(const VtPoint& point);
    void Step();
    // The portraits, their marks and the banner.
    void Draw() const;

  private:
    static constexpr int kFriendSlots = 2;
    enum SupportState { kSupportIdle = -1, kSupportOpening, kSupportHolding, kSupportClosing, kSupportClosed };
    struct FriendSlot {
        bool used = false;
        SocialUser* user = nullptr;
    };
    // A friend's unit waiting for its time (game clock) to enter at x (metres).
    struct DelayedSpawn {
        double time = 0.0;
        int armyId = 0;
        SocialUser* user = nullptr;
        float x = 0.0f;
    };

    void StepBanner();
    void StartSupport();
    static void RecordCooldown(SocialUser* user);
    void ScheduleUnits(SocialUser* user);
    // The hero's x, or 5 m without a living hero; 10 m when the player's base stands right of it.
    double SpawnX() const;
    void SpawnDueUnits();
    void DrawFace(const SocialUser& user, const VtRect& box) const;
    void DrawBanner() const;

    InterfaceGame& m_hud;
    FriendSlot m_slots[kFriendSlots];
    VtRect m_portraitRects[kFriendSlots];
    SocialUser* m_friend = nullptr;
    int m_state = kSupportIdle;
    // x: the banner's growth angle, y: its opacity.
    Tween m_tween;
    std::vector<DelayedSpawn> m_delayedSpawns;
};
