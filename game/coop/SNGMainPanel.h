#pragma once
// The co-op attack view of stage selection: the frame around the attack list of a co-op
// stage, with a close button and, each time it opens, a notice about playing with friends
// until the player turns it off for the run.

#include "engine/platform/system/VtRect.h"

#include <memory>

class ButtonObject;
class SNGAttackPanel;
class SNGFriendPanel;
class SNGSearchPanel;
class SpriteDataManager;
struct SNGAttackData;

class SNGMainPanel {
  public:
    static constexpr int kNoticeOkButton = 11;
    static constexpr int kNoticeCloseButton = 104;
    static constexpr int kAttackTab = 0;
    static constexpr int kSearchTab = 1;
    static constexpr int kFriendTab = 2;

    SNGMainPanel();
    ~SNGMainPanel();
    SNGMainPanel(const SNGMainPanel&) = delete;
    SNGMainPanel& operator=(const SNGMainPanel&) = delete;

    // Lays the panel out, creates the attack list (which asks for the attacks) and the close
    // button, and opens the notice when due; true.
    bool Init(int world, int stage);
    void Update();
    void Draw();
    // The close button first; a touch it takes reaches nothing else.
    bool Touch();
    // The attack the player chose to join, handed out once; null when none.
    const SNGAttackData* TakeSelectedAttack();
    // True once after the close button was released inside (sound 87).
    bool IsCloseClicked();
    // The scene came back from a co-op stage's information.
    void OnReturn() {}
    void ReleasePanels();

    int GetWorld() const { return m_world; }
    int GetStage() const { return m_stage; }
    int GetTab() const { return m_tab; }
    int GetNotice() const { return m_notice; }
    SNGAttackPanel* GetAttackPanel() const { return m_attackPanel.get(); }
    VtRect GetPanelRect() const { return m_panelRect; }

  private:
    void OpenNotice();
    void UpdateNotice();

    SpriteDataManager* m_sprites = nullptr;
    int m_tab = kAttackTab;
    VtRect m_panelRect;
    VtRect m_subPanelRect;
    int m_world = -1;
    int m_stage = -1;
    std::unique_ptr<SNGAttackPanel> m_attackPanel;
    std::unique_ptr<SNGSearchPanel> m_searchPanel;
    std::unique_ptr<SNGFriendPanel> m_friendPanel;
    std::unique_ptr<ButtonObject> m_closeButton;
    int m_notice = -1;
};
