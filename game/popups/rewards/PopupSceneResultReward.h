#pragma once
// The stage reward shown on the result screen (popup type 22): an army unit, a skill, a pet
// or an item, with its picture over a turning glow and a text naming it. It pops in over
// 0.28 s and takes touches only once it has settled; the result scene closes it.

#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/ui/Tween.h"

#include <string>

class ItemData;
class SpriteDataManager;

class PopupSceneResultReward : public PopupWindow {
  public:
    static constexpr int kArmyReward = 100;
    static constexpr int kSkillReward = 101;
    static constexpr int kPetReward = 102;

    PopupSceneResultReward();

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;

    // Reward id 100 army unit, 101 skill, 102 pet (`index` the character id, skill id or
    // pet type), any other value an item described by `item`; the grade is not used.
    void SetReward(int rewardId, int index, int grade, const ItemData* item);

    int GetRewardId() const { return m_rewardId; }
    int GetRewardIndex() const { return m_rewardIndex; }
    const std::string& GetRewardText() const { return m_rewardText; }
    int GetFrameAnimation() const { return m_frameAnimation; }
    // True once the pop has settled and touches count.
    bool IsReady() const { return m_ready; }

  private:
    static constexpr int kLeftAligned = 0;
    void SetArmy(int id);
    void SetSkill(int id);
    void SetPet(int type);
    void SetItem(const ItemData& item);
    void AdvancePop();
    void DrawPicture(double centreX, double centreY);

    SpriteDataManager* m_armySprites = nullptr;
    SpriteDataManager* m_skillFrame = nullptr;
    SpriteDataManager* m_skillIcons = nullptr;
    SpriteDataManager* m_itemIcons = nullptr;
    SpriteDataManager* m_petPictures = nullptr;
    int m_rewardId = -1;
    int m_rewardIndex = 0;
    int m_frameAnimation = 75;
    int m_armyId = -1;
    int m_skillId = -1;
    int m_itemIcon = -1;
    int m_petType = -1;
    std::string m_rewardText;
    Tween m_glow;
    Tween m_pop;
    int m_popStep = -1;
    bool m_shown = false;
    bool m_ready = false;
    double m_openTime = 0.0;
    VtRect m_screen;
};
