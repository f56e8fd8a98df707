#pragma once
// The currency and stamina bar. In this form it shows nothing and takes no touch; it keeps
// the lobby's start layer and the display mask for the screens that set them.

class MoneyManager {
public:
    // Created on first use, never destroyed.
    static MoneyManager* GetInstance();

    void Update() {}
    void Draw() {}
    // True when the bar took the touch.
    bool Touch() { return false; }
    void BuildButtons() {}
    void ReleaseButtons() {}
    void SetDisplayMask(int mask) { m_displayMask = mask; }
    int GetDisplayMask() const { return m_displayMask; }
    int GetLobbyStartLayer() const { return m_lobbyStartLayer; }
    void SetLobbyStartLayer(int layer) { m_lobbyStartLayer = layer; }

private:
    MoneyManager() = default;

    int m_displayMask = 0;
    int m_lobbyStartLayer = 0;
};
