#pragma once
// The receiver of the achievement page's result codes when the page has a parent: the
// parent view controller, when it is one of these. 0 opened, 1 not opened, 2 rewarded,
// 3 closed.

class CVAchievementViewDelegate {
  public:
    virtual ~CVAchievementViewDelegate() = default;

    virtual void callbackAchievement(int code) = 0;
};
