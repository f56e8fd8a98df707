#pragma once
// The co-op attack view of stage selection: the frame around the attack list of a co-op
// stage, with a back button. In this form the attack list stays empty, so no attack can be
// picked.

#include <memory>

class ButtonObject;
struct SNGAttackData;

class SNGMainPanel {
public:
    static constexpr int kBackSound = 87;

    SNGMainPanel();
    ~SNGMainPanel();
    SNGMainPanel(const SNGMainPanel&) = delete;
    SNGMainPanel& operator=(const SNGMainPanel&) = delete;

    // Lays the panel out for the co-op stage; true.
    bool Init(int world, int stage);
    void Update() {}
    void Draw();
    bool Touch();
    // The attack the player chose to join, handed out once; null when none.
    const SNGAttackData* TakeSelectedAttack() { return nullptr; }
    // True once after the back button was released inside (sound 87).
    bool IsCloseClicked();
    // The scene came back from a co-op stage's information.
    void OnReturn() {}
    void ReleasePanels();

    int GetWorld() const { return m_world; }
    int GetStage() const { return m_stage; }

private:
    std::unique_ptr<ButtonObject> m_closeButton;
    int m_world = -1;
    int m_stage = -1;
};
