#pragma once
// The card shown after a stage whose top score the player took from a friend (popup type
// 32): one sentence with the world, the stage and the friend's nickname, and an OK hit box.
// The opener polls the result and closes the card itself.

#include "game/foundation/popups/PopupWindow.h"

#include <string>

class PopupStageTopRank : public PopupWindow {
public:
    static constexpr int kType = 32;

    // The "ranking_winback" text filled with the numbers shown to the player.
    void SetText(int world, int stage, const char* nickname);
    const std::string& GetSentence() const { return m_sentence; }
    // 0 while shown, 1 once OK was touched.
    int GetResult() const { return m_result; }

    bool OnTouch() override;

private:
    VtRect OkHitBox() const;

    std::string m_sentence;
    int m_result = 0;
    bool m_open = true;
};
