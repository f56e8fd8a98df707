#pragma once
// The seven-day attendance card (popup type 31): the days with their rewards, the days
// already attended stamped, today's reward in large and an OK button. It spins in over its
// first second, stamps today between 1.5 and 2.0 s and then waits for OK. It sends
// nothing: the log-in reply already granted the reward. Its owner closes it once
// IsActive turns false.

#include "game/foundation/popups/PopupWindow.h"

class SpriteDataManager;

class PopupAttendance : public PopupWindow {
  public:
    static constexpr int kDays = 7;
    static constexpr int kOkButton = 31;
    // Reward icons by reward type 0, 1 and 2; a day starts with the type-1 icon.
    static constexpr int kBlueIcon = 19;
    static constexpr int kGoldIcon = 18;
    static constexpr int kBerryIcon = 20;

    PopupAttendance();

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;

    // The attended day number; a count outside 0..7 is taken as the nearer end, and today
    // (the day of index count - 1) exists only for 1..7.
    void SetDay(int dayCount);
    int GetDayCount() const { return m_dayCount; }
    // Ignored for a day outside 0..6; reward types other than 0, 1 and 2 change nothing.
    void SetReward(int dayIndex, double amount, int rewardType);
    double GetRewardAmount(int dayIndex) const;
    int GetRewardIcon(int dayIndex) const;
    // False once OK was pressed.
    bool IsActive() const { return m_active; }

  private:
    static constexpr int kCentred = 2;
    struct Day {
        double amount = 0.0;
        int icon = kGoldIcon;
    };

    void DrawCard(double centreX, double centreY);
    void DrawDay(int index, double x, double y);
    void DrawToday(double centreX, double centreY);
    void DrawCardFrame(int frame, double x, double y, double scale = 1.0);
    int Today() const { return m_dayCount - 1; }

    bool m_active = true;
    int m_dayCount = 3;
    double m_elapsed = 0.0;
    Day m_days[kDays];
    SpriteDataManager* m_card = nullptr;
};
