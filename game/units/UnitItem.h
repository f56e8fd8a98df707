#pragma once
// A dropped item: a pile of blue or one equipment item that pops out of a defeated enemy or a
// destroyed spilling object, tumbles onto the ground, blinks after 10 s and vanishes at 25 s
// unless the hero touches it first. The pet magnet pulls it towards the hero. A touch hands
// the content to the battle scene once; the item then rises and fades out.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"

#include <memory>

class ItemData;

class UnitItem : public UnitBox2dObject {
  public:
    // The pet ability that pulls items.
    static constexpr int kMagnetAbility = 0x800;

    // `blue` with grade 0 makes a blue pile; grades 1-3 an item limited by the two parameters
    // (-1 and -1 from a spilling object, whose items fly out to the left). An item roll
    // without candidates leaves a dead unit.
    UnitItem(Scene* scene, UnitBox2dObject* dropper, int blue, int grade, int parameter1, int parameter2);
    ~UnitItem() override;

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* other, bool begin, bool bySensor) override;
    int GetHeightOffset() const override { return 0; }

    // Null for a blue pile.
    const ItemData* GetItem() const { return m_item.get(); }
    int GetSouls() const { return m_blue; }
    bool IsVisible() const { return m_visible; }
    bool IsCollected() const { return m_collected; }

  private:
    enum PickupPhase { kRising = 0, kVanishing = 1, kDone = 2 };

    void Throw(UnitBox2dObject* dropper, bool spilled);
    void FillWithItem(int grade, int parameter1, int parameter2);
    // False once the item has lain too long.
    bool Blink();
    void PullToHero();
    // Hands the content to the battle scene once; the item then rises and fades out.
    void Collect();
    void RunPickup();

    int m_touchState = 0;
    int m_blue = 0;
    std::unique_ptr<ItemData> m_item;
    float m_blinkPhase = 0.0f;
    double m_spawnTime = 0.0;
    bool m_visible = true;
    bool m_collected = false;
    int m_pickupPhase = kRising;
    Tween m_riseTween;
    Tween m_fadeTween;
};
