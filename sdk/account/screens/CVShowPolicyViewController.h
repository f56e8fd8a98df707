#pragma once
// The policy screen: the publisher's policy page ("policy_url" as configured), every
// request allowed. Close and the network alert's Confirm close it; it reports nothing.
// Main thread.

#include "sdk/account/screens/CVDocumentViewController.h"

#include <memory>

class CVShowPolicyViewController : public CVDocumentViewController {
  public:
    // Null when the dictionary is absent. The page starts loading at once.
    static std::shared_ptr<CVShowPolicyViewController> initWithDictionary(const Json::Value& urls);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVShowPolicyViewController> init();

    CVShowPolicyViewController();
};
