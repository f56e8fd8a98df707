#pragma once
// The prize of a spin written into the player's data: hero experience, army or skill levels,
// a pet, or an item (kept as the won item for the banner and the item card). Frame thread
// only.

#include <memory>

class ItemData;
struct LotteryGoods;
struct LotterySpinResult;

class LotteryPrize {
  public:
    enum Outcome { kApplied, kPetAlreadyOwned, kItemWon };

    LotteryPrize();
    ~LotteryPrize();
    LotteryPrize(const LotteryPrize&) = delete;
    LotteryPrize& operator=(const LotteryPrize&) = delete;

    Outcome Apply(const LotteryGoods& card, const LotterySpinResult& result);
    // Null until an item is won, and again after Forget.
    const ItemData* GetWonItem() const { return m_wonItem.get(); }
    void Forget();

  private:
    static void ApplyArmyLevels(int levels);
    static void ApplySkillLevels(int levels);
    // False, and nothing stored, when the player already has the pet.
    static bool ApplyPet(const LotteryGoods& card);
    void ApplyItem(const LotteryGoods& card, const LotterySpinResult& result);

    std::unique_ptr<ItemData> m_wonItem;
};
