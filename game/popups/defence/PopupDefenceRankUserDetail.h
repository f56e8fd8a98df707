#pragma once
// The detail card of one ranked defence-mode player (popup type 34): picture, grade,
// crown, name, level, bonuses, clears and score, with an OK button that ends the card a
// quarter second after the press. The row stays the social hub's.

#include "game/foundation/popups/PopupWindow.h"

#include <string>

class SpriteDataManager;
struct SocialRow;

class PopupDefenceRankUserDetail : public PopupWindow {
  public:
    PopupDefenceRankUserDetail();

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // Keeps the first row given; null is ignored.
    void SetUser(const SocialRow* row);
    const SocialRow* GetUser() const { return m_row; }
    bool IsRunning() const { return m_running; }

    // Digits grouped by "," from the right; a negative value gets its "-" after the digits.
    static std::string FormatNumber(int value);

  private:
    static constexpr double kBadgeScale = 0.75;
    static constexpr double kPictureSize = 53.0;
    static constexpr int kNameSize = 17;
    static constexpr int kCentred = 2, kLeft = 0;
    static constexpr int kLevelFont = 7, kBonusFont = 3, kScoreFont = 2;
    void DrawRow(double now);
    void DrawSheet(int animation, double x, double y);

    bool m_running = true;
    VtRect m_screen;
    VtRect m_okRect;
    VtPoint m_centre;
    bool m_open = true;
    const SocialRow* m_row = nullptr;
    double m_closeTime = 0.0;
    SpriteDataManager* m_card = nullptr;
    SpriteDataManager* m_badges = nullptr;
};
