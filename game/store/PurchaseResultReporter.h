#pragma once
// Tracks store purchases and their results. In this form only the instance exists.

class PurchaseResultReporter {
public:
    // Created on first use, never destroyed.
    static PurchaseResultReporter* GetInstance();

private:
    PurchaseResultReporter() = default;
};
