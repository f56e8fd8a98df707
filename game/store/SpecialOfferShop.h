#pragma once
// The special-offer page of the lobby shop. In this form it offers nothing and draws nothing;
// it stays open until closed.

class SpecialOfferShop {
public:
    SpecialOfferShop() = default;
    ~SpecialOfferShop() = default;
    SpecialOfferShop(const SpecialOfferShop&) = delete;
    SpecialOfferShop& operator=(const SpecialOfferShop&) = delete;

    void Update() {}
    void Draw() {}
    void Touch() {}
    // Cleared when the player closes the page.
    bool IsOpen() const { return m_open; }
    void Close() { m_open = false; }

private:
    bool m_open = true;
};
