#pragma once
// The network-wait indicator. In this form it never shows.

class ActivityIndicator {
public:
    // Created on first use, never destroyed.
    static ActivityIndicator* GetInstance();

    void Update() {}
    void Draw() {}

private:
    ActivityIndicator() = default;
};
