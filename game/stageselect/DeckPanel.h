#pragma once
// The army, skill and pet deck panel of stage selection, with its menu bar of kind 2 whose
// start button begins the battle. In this form it owns and draws the menu bar only: the deck
// tabs, their checks and popups come with stage selection.

#include <memory>

class MainMenu;

class DeckPanel {
  public:
    static constexpr int kSoundBattleStart = 110;

    DeckPanel();
    ~DeckPanel();
    DeckPanel(const DeckPanel&) = delete;
    DeckPanel& operator=(const DeckPanel&) = delete;

    void Init(bool unused);
    void Release();
    void Update(bool unused);
    void Draw();
    void Touch();
    // The stage whose cost the menu bar shows; the cost argument is not used in this form.
    void SetStage(int world, int stage, int cost);
    // False without a menu bar.
    bool IsMenuButtonClicked(int id);
    // True once for a click of the start button.
    bool TryStart();
    // The start sound and the menu bar's cost animation.
    void PlayStartEffects();
    void RebuildPetPage() {}

    MainMenu* GetMenu() const { return m_menu.get(); }

  private:
    std::unique_ptr<MainMenu> m_menu;
};
