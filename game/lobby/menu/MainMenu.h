#pragma once
// The column of large menu buttons at the right edge of the screen (sprite set 179): the
// first button (0 stage information, 1 to stage selection, 2 battle start), equipment (3),
// shop (4) and, with extras, achievements (5) and options (6). It draws the buttons with a
// pressed look, the new-item and reward badges, the chosen stage's stamina cost on the start
// button with a floating "-N" after a start, and the server's event marks. It never acts on
// a click: its owner polls IsButtonClicked for the ids it handles.

#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <map>
#include <memory>

class ButtonObject;
class SpriteDataManager;

class MainMenu {
  public:
    static constexpr int kStageInfoButton = 0;
    static constexpr int kStageSelectButton = 1;
    static constexpr int kStartButton = 2;
    static constexpr int kEquipmentButton = 3;
    static constexpr int kShopButton = 4;
    static constexpr int kAchievementsButton = 5;
    static constexpr int kOptionsButton = 6;
    static constexpr int kAlternateAnimation = 13;
    static constexpr int kBadgeAnimation = 7;

    MainMenu();
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Kind is the first button's id (1 or 2; anything else makes it 0). Always true.
    bool Init(float centreY, int kind, bool extras);
    void Draw();
    // Offers the current touch to the buttons in ascending id order.
    bool Touch();
    void Release();
    // Consumes the click; false for a button the menu does not have.
    bool IsButtonClicked(int id);
    // The stage whose stamina cost the start button shows; -1 for none.
    void SetStage(int world, int stage);
    // Restarts the floating negative cost from the bottom.
    void StartCostAnimation();
    // Button 1 shows its alternate picture while set.
    void SetAlternateLook(bool on) { m_alternateLook = on; }

    ButtonObject* GetButton(int id) const;
    int GetKind() const { return m_kind; }
    int GetRewardBadgeCount() const { return m_rewardCount; }
    int GetNewItemBadgeCount() const { return m_newItemCount; }
    const Tween* GetCostTween() const { return m_costTween.get(); }

    // Inventory items of every kind with the new flag.
    static int CountNewItems();
    // Achievements completed and not yet rewarded.
    static int CountRewardsToCollect();
    // The event-mark animation of set 187 a mask selects.
    static int EventMarkAnimation(uint64_t mask);

  private:
    static double ButtonScale(const ButtonObject& button);
    void DrawButton(int id, ButtonObject& button) const;
    void DrawBadge(int id, int count) const;
    void DrawCost();
    void DrawEventMarks() const;
    void DrawEventMark(int id, int animation) const;

    std::map<int, std::unique_ptr<ButtonObject>> m_buttons;
    SpriteDataManager* m_sheet = nullptr;
    int m_rewardCount = 0;
    int m_newItemCount = 0;
    int m_kind = 0;
    int m_world = -1;
    int m_stage = -1;
    std::unique_ptr<Tween> m_costTween;
    bool m_alternateLook = true;
};
