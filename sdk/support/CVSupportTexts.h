#pragma once
// The customer-support module's texts: the default string table of
// "CVCustomerSupportResources.bundle"; the empty text for a missing key or bundle.
// Main thread.

#include <string>

class CVSupportTexts {
  public:
    static std::string text(const std::string& key);
};
