#pragma once
// The card shown after a stage whose top score the player took from a friend (popup type
// 32): the usual frame, a panel with one sentence naming the world, the stage and the
// friend, and an OK button. OK answers once; the card stays drawn until the opener, which
// polls the result, closes it.

#include "game/foundation/popups/PopupWindow.h"

#include <string>

class PopupStageTopRank : public PopupWindow {
  public:
    // The sentence keeps at most this many bytes.
    static constexpr size_t kLongestSentence = 2047;

    // The "ranking_winback" text filled with the world, the stage and the nickname.
    void SetText(int world, int stage, const char* nickname);
    const std::string& GetSentence() const { return m_sentence; }
    // 0 while shown, 1 once OK was touched.
    int GetResult() const { return m_result; }
    void OnUpdate() override {}
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

  private:
    // Its panel animation and text size.
    static constexpr int kPanelAnimation = 112;
    static constexpr int kTextSize = 18;

    static VtPoint ScreenCentre();
    // The OK button's touch area (edges count).
    static VtRect GetOkHitBox();
    // Where the sentence is laid out.
    static VtRect GetTextRect();

    std::string m_sentence;
    int m_result = 0;
    bool m_alive = true;
    bool m_open = true;
};
