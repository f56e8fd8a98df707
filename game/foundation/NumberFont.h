#pragma once
// Draws numbers from sprite digits. In this form only the instance exists.

class NumberFont {
public:
    // Created on first use, never destroyed.
    static NumberFont* GetInstance();

private:
    NumberFont() = default;
};
