#pragma once
// The result screen's sheets and buttons, which several pages use. The scene owns it and
// loads the sheets; the settlement creates the buttons, the tally places and draws them.

#include <memory>

class ButtonObject;
class SpriteDataManager;

struct ResultScreen {
    SpriteDataManager* uiSprites = nullptr;
    SpriteDataManager* starSprites = nullptr;
    // The tutorial's arrow at the take-all button; null while it is not shown.
    SpriteDataManager* tutorialArrowSprites = nullptr;
    // Null before the result is settled (no retry button after a with-friends stage or a
    // cleared defence stage).
    std::unique_ptr<ButtonObject> nextButton;
    std::unique_ptr<ButtonObject> retryButton;
    std::unique_ptr<ButtonObject> takeAllButton;
};
