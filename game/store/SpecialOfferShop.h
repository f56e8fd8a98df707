#pragma once
// The special-offer page of the lobby shop. In this form it offers nothing and draws nothing;
// the first touch closes it, and its close animation is over as soon as it starts.

class SpecialOfferShop {
public:
    SpecialOfferShop() = default;
    ~SpecialOfferShop() = default;
    SpecialOfferShop(const SpecialOfferShop&) = delete;
    SpecialOfferShop& operator=(const SpecialOfferShop&) = delete;

    void Update() {}
    void Draw() {}
    // Takes every touch; the first one closes the page.
    bool Touch()
    {
        m_open = false;
        return true;
    }
    // Cleared when the player closes the page.
    bool IsOpen() const { return m_open; }
    void Close() { m_open = false; }
    void StartCloseAnimation() { m_closing = true; }
    bool IsCloseAnimationFinished() const { return m_closing; }

private:
    bool m_open = true;
    bool m_closing = false;
};
