#pragma once
// The store's product sheet. This machine has no product view, so presenting it hands
// the fallback URL to the system browser.

class AppStoreInApp {
  public:
    void presentAppStoreForID(const char* itemId, const char* fallbackUrl);
};
