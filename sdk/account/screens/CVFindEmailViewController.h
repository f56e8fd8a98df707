#pragma once
// The find-login-id screen, pushed by the sign-in screen onto its navigation controller:
// for now its title and a Close that returns to the sign-in screen. Main thread.

#include "sdk/account/widgets/CVViewController.h"

#include <json/value.h>

#include <memory>

class CVFindEmailViewController : public CVViewController {
  public:
    // Null when the dictionary is absent.
    static std::shared_ptr<CVFindEmailViewController> initWithDictionary(const Json::Value& urls);

    void buttonPressed(CVButton& button) override;

  private:
    Json::Value m_urls;
};
