#pragma once
// The terms screen: the publisher's terms page ("stipulation_url" as configured), every
// request allowed; its bar is made anew (title and two new buttons) each time it appears.
// Close and the network alert's Confirm close it; it reports nothing. Main thread.

#include "sdk/account/screens/CVDocumentViewController.h"

#include <memory>

class CVShowStipulationViewController : public CVDocumentViewController {
  public:
    // Null when the dictionary is absent. The page starts loading at once.
    static std::shared_ptr<CVShowStipulationViewController> initWithDictionary(const Json::Value& urls);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVShowStipulationViewController> init();

    CVShowStipulationViewController();

    void ViewWillAppear(bool animated) override;
};
