#pragma once
// The find-password screen, pushed by the sign-in screen onto its navigation controller:
// for now its title and a Close that pops it. Main thread.

#include "sdk/account/widgets/CVViewController.h"

#include <json/value.h>

#include <memory>

class CVFindPasswordViewController : public CVViewController {
  public:
    // Null when the dictionary is absent.
    static std::shared_ptr<CVFindPasswordViewController> initWithDictionary(const Json::Value& urls);

    void buttonPressed(CVButton& button) override;

  private:
    Json::Value m_urls;
};
