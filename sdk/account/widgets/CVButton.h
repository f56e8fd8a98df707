#pragma once
// The text button of the account screens' navigation bar, in two kinds told apart by
// the tag: Close (16) and Reload (17), titled from the account texts in the colours of
// the scheme that CVSign::isEveryCorvaneApp picks, and sized to its title plus 10 points.
// A touch that ends inside calls the target's buttonPressed. The target is not owned.
// Main thread.

#include "port/ui/views/Button.h"

#include <memory>

class CVButton : public port::ui::Button {
  public:
    class Target {
      public:
        virtual ~Target() = default;
        virtual void buttonPressed(CVButton& button) = 0;
    };

    static constexpr int kClose = 16;
    static constexpr int kReload = 17;

    // Type 16 gives the Close look, 17 the Reload look, any other a plain button.
    static std::shared_ptr<CVButton> initWithType_target(int type, Target* target);

    void makeNavigationBackButton();
    void makeNavigationRefreshButton();

  private:
    void MakeNavigationButton(const char* titleKey, int tag, int line);
};
