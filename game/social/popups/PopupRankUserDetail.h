#pragma once
// The detail behind a friend's best infinite-mode score (popup type 33): picture, pet, name,
// the world and stage reached with the difficulty's medal and stars, the three parts of the
// score and the total. The details are fetched once per friend and kept in the friend's
// record. It takes only its own reply (and the save upload it started), and closes a
// quarter second after a touch in its close area, by asking its owner through IsOpen.

#include "game/foundation/popups/PopupWindow.h"

#include <string>

struct RXHttpRequest;
struct SocialUser;

class PopupRankUserDetail : public PopupWindow {
  public:
    PopupRankUserDetail();
    ~PopupRankUserDetail() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // Keeps the first friend given; asks for the details when they are not loaded yet.
    void SetUser(SocialUser* user);
    bool IsOpen() const { return m_open; }
    bool IsActive() const { return m_active; }
    void PollReply();
    // Digits grouped by "," from the right, a '-' in front of a negative value.
    const char* FormatNumber(int32_t value);
    void CloseWaiting();

  private:
    // Its box parameter, frames and sizes.
    static constexpr int kBoxParam = 24;
    static constexpr int kPanel = 84;
    static constexpr int kNoPicture = 38;
    static constexpr int kNoPet = 50;
    static constexpr int kNameSize = 17;
    static constexpr double kPetScale = 0.75;

    void SendRequest();
    void ReadDetails(const RXHttpRequest& reply);
    void CloseWithBanner(const char* text);
    void DrawDetails();
    void DrawStars(int difficulty);
    void DrawAnimation(int animation, double x, double y);

    bool m_open = true;
    VtRect m_screenRect;
    VtRect m_closeRect;
    VtPoint m_centre;
    bool m_active = true;
    SocialUser* m_user = nullptr;
    double m_closeTime = 0.0;
    std::string m_numberText;
    int m_waitingHandle = -1;
    bool m_waitingForReply = false;
};
