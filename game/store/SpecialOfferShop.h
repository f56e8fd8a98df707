#pragma once
// The special-offer pet shop: a panel with one horizontally scrolling row of pet offers
// read from "/bin/spcl.bin". A tap on an offer opens the pet purchase popup, which checks
// the currencies and sends the purchase; the shop takes the purchase reply (request 66
// only), stores and equips the new pet and sets the new amounts. Without a usable reply the
// purchase is applied locally and the local save written for the next upload. Not a
// popup: its owner (the lobby's shop layer or the stage-information panel) runs Update,
// Draw and Touch every frame and deletes it once IsOpen turns false. The first shop ever
// created starts the pet-shop tutorial (category 7). Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"
#include "game/store/SpecialOffer.h"
#include "game/store/SpecialOfferPurchase.h"

#include <cstddef>
#include <memory>
#include <vector>

class Scroll;
class SpriteDataManager;
struct RXHttpRequest;

class SpecialOfferShop {
  public:
    enum State { kLoad = -1, kLayout = 1, kShown = 2 };
    static constexpr int kTutorialCategory = 7;
    // The pet the guide's pick and purchase steps are about.
    static constexpr int kTutorialPetType = 3;

    SpecialOfferShop();
    ~SpecialOfferShop();
    SpecialOfferShop(const SpecialOfferShop&) = delete;
    SpecialOfferShop& operator=(const SpecialOfferShop&) = delete;

    void Update();
    // Nothing before the layout is done.
    void Draw();
    // The last touch event of the engine's touch table: taps pick an offer, drags scroll the
    // row, the screen's top-left corner closes. Nothing while opening or closing.
    void Touch();

    // Cleared once the closing animation has run down.
    bool IsOpen() const { return m_open; }
    // Starts the closing animation.
    void Close();
    // No panel movement runs besides the open/close fade.
    bool IsSettled() const { return true; }

    State GetState() const { return m_state; }
    const std::vector<SpecialOffer>& GetOffers() const { return m_offers; }
    // The offer picked last; null for none.
    const SpecialOffer* GetPickedOffer() const;
    VtRect GetListRect() const { return m_listRect; }
    // Where the offer at `index` shows on the screen now (it may lie outside the list's view).
    VtRect GetOfferRect(size_t index) const;
    VtPoint GetPanelCentre() const { return m_panelCentre; }
    double GetListOffset() const { return m_listOffset; }
    // The screen's alpha: 0 closed, 1 open.
    double GetFade() const { return m_fade.current.x; }
    bool IsDragging() const { return m_dragging; }
    int GetTutorialStep() const { return m_tutorialStep; }
    PopupHandle GetPurchasePopup() const { return m_purchase.GetPurchasePopup(); }
    PopupHandle GetMessagePopup() const { return m_purchase.GetMessagePopup(); }

  private:
    friend class SpecialOfferPurchase;

    // The guide's steps that the shop completes.
    static constexpr int kPickStep = 3;
    static constexpr int kLastStep = 6;
    // The shop sheet's panel and row frames.
    static constexpr int kPanelFrame = 0;
    static constexpr int kRowFrame = 32;

    // SpecialOfferShop.cpp: the frame, the offers and the layout; the purchase's reply.
    // Takes only the reply of the pet purchase (request 66).
    void PollPurchaseReply();
    void OnPurchaseReply(RXHttpRequest* reply);
    // Without a usable reply the purchase is applied on the device.
    void ApplyPurchaseLocally();
    // A message box with OK; nothing while one is open.
    void ShowMessage(const char* text);
    void StartTutorialOnce();
    void LoadOffers();
    void AppendOffer(const SpecialOffer& offer);
    void Layout();
    int CurrentTutorialStep() const;
    void RefreshPetSprites();
    VtRect RowSize() const;
    // SpecialOfferShopTouch.cpp: touches and picking.
    // Steps 0, 1, 2 and 5 hold touches back until a lift and draw their guide over the screen.
    bool IsTutorialGated() const;
    void TouchBegan(VtPoint at);
    void TouchMoved(VtPoint at);
    void TouchEnded(VtPoint at);
    bool HasTouchDown() const { return m_touchDown.x > 0 && m_touchDown.y > 0; }
    int PickOffer(VtPoint at);
    // SpecialOfferShopDraw.cpp: drawing.
    void DrawOffers();
    void DrawOffer(const SpecialOffer& offer, double x, double y);
    void DrawOfferContents(const SpecialOffer& offer, double x, double y);
    void DrawPetPicture(const SpecialOffer& offer, double x, double y, bool equipped);
    void DrawName(const SpecialOffer& offer, const char* ownedName, double x, double y);
    void DrawLevelMark(int level, double x, double y);
    void DrawPrice(const SpecialOffer& offer, double x, double y);

    SpriteDataManager* m_shopSheet = nullptr;
    SpriteDataManager* m_background = nullptr;
    SpriteDataManager* m_levelMarks = nullptr;
    SpriteDataManager* m_petIcons = nullptr;
    bool m_open = true;
    bool m_closing = false;
    State m_state = kLoad;
    SpecialOfferPurchase m_purchase{*this};
    std::vector<SpecialOffer> m_offers;
    int m_picked = -1;
    VtRect m_listRect;
    double m_listOffset = 0.0;
    VtPoint m_panelCentre;
    Tween m_fade;
    VtPoint m_touchDown;
    bool m_dragging = false;
    bool m_closePressed = false;
    VtPoint m_drag;
    float m_contentWidth = 0.0f;
    std::unique_ptr<Scroll> m_scroll;
    int m_tutorialStep = -1;
    bool m_visible = false;
};
