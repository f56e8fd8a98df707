#pragma once
// The option re-roll popup of the item shop (type 7): the card of the item just bought,
// centred on the screen, with its base stat and, by grade, one or two option lines. Items of
// grade 2 and 3 get the re-roll button with the re-roll price of their grade (blue for grade
// 2, leaf for grade 3); every item gets the confirm button. Per-mille values are shown in
// whole percent, at least 1.

#include "game/foundation/popups/PopupItemBase.h"
#include "game/items/shop/ItemShopContents.h"

class PopupItemOptionReload : public PopupItemBase {
  public:
    static constexpr int kRerollButton = 41;

    PopupItemOptionReload() = default;
    ~PopupItemOptionReload() override;

    bool Init(int param, const char* text) override;
    void OnDraw() override;
    // During the guide's steps 0, 4 and 5 every touch is taken and a release completes the step.
    bool OnTouch() override;
    void SetShopContents(const ItemShopContents& contents) override { m_contents = contents; }
    // The card of the owned or incoming item and the buttons of its grade.
    void SetItem(const ItemData& item) override;

    const ItemShopContents& GetShopContents() const { return m_contents; }
    int GetGrade() const { return m_grade; }

  private:
    void DrawOptionLine(int iconFrame, int value, bool perMille, VtPoint at);
    void DrawRerollPrice();
    bool IsGuideTakingTouches() const;

    ItemShopContents m_contents;
    int m_grade = 0;
};
