#pragma once
// The upgrade result (popup type 8): writes the new upgrade level and value into the owned
// item, then, under the success title or the failure title, shows its card line with the old and the new value one
// above the other under a white flash that fades over the first second. A result for an item the player no longer owns
// writes nothing and shows the card frame and the OK button only.

#include "game/foundation/popups/PopupItemBase.h"
#include "game/items/ItemUpgradeResult.h"

#include <memory>

class Tween;

class PopupItemUpgradeResult : public PopupItemBase {
  public:
    PopupItemUpgradeResult();
    ~PopupItemUpgradeResult() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void DrawTutorialHint() override;
    // During the guided result steps a release completes the step.
    bool IsTutorialStep() override;
    void SetResult(const ItemUpgradeResult& result) override;

    bool IsFlashing() const { return m_flash != nullptr; }

  private:
    void DrawResultLine(int line, VtPoint point);

    ItemUpgradeResult m_result;
    std::unique_ptr<Tween> m_flash;
};
