#pragma once
// The leaf, blue and soul shop component. In this form it lists nothing: never shown,
// always closed.

struct SocialUser;

class CurrencyShop {
public:
    explicit CurrencyShop(bool /*specialProducts*/) {}
    ~CurrencyShop() = default;
    CurrencyShop(const CurrencyShop&) = delete;
    CurrencyShop& operator=(const CurrencyShop&) = delete;

    // The product tab opened next: 0 all, 1 to 3 one product type.
    static void SetTab(int tab);
    static int GetTab();
    // The friend a bought present goes to; null for the player's own purchases. Not owned.
    static SocialUser* s_presentTarget;
    void SetDisplayFlags(bool /*closeAnimation*/, bool /*backgroundTween*/) {}
    void RefreshList() {}
    void Update(void* /*owner*/) {}
    void Draw() {}
    void Touch() {}
    bool IsClosed() const { return true; }
    bool IsShown() const { return false; }
};
