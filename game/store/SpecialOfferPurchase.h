#pragma once
// The special-offer shop's pet purchase: the purchase popup of the picked offer, the reply to
// request 66 (or the purchase applied locally when no usable reply came) and the message box
// that shows a refusal. Owned by the shop. Frame thread only.

class SpecialOfferShop;
struct RXHttpRequest;
struct SpecialOffer;

typedef int PopupHandle;

class SpecialOfferPurchase {
  public:
    explicit SpecialOfferPurchase(SpecialOfferShop& shop);

    // An owned pet is offered for equipping at no price; any other at its discounted prices.
    void Open(const SpecialOffer& offer);
    bool IsOpen() const { return m_purchasePopup != -1; }
    // Closes the popup once it is done, after opening the currency shop on a missing currency.
    void Update();
    void Close();
    // The guide's purchase step completes when the tutorial pet is bought while it is active.
    // A reply without its "server" element is applied on the device, a refusal shown.
    void OnReply(RXHttpRequest* reply, int tutorialStep);
    // The purchase of the open popup, charged through the setters and saved for the next
    // upload; without the popup a message says so.
    void ApplyLocally(int tutorialStep);
    // Nothing while a message is open.
    void ShowMessage(const char* text);
    void UpdateMessagePopup();
    void CloseMessagePopup();

    PopupHandle GetPurchasePopup() const { return m_purchasePopup; }
    PopupHandle GetMessagePopup() const { return m_messagePopup; }

  private:
    static constexpr int kPurchaseStep = 4;

    // Stores and equips the bought pet: the popup closes, achievements and the tutorial follow.
    void TakeBoughtPet(int characterIndex, int petType, int petLevel, int tutorialStep);

    SpecialOfferShop& m_shop;
    PopupHandle m_purchasePopup = -1;
    PopupHandle m_messagePopup = -1;
};
