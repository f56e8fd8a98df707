#pragma once
// The sample bundle's "CVCustomerSupportResources.bundle" for the review prompt, its
// notices and the customer-support pages: a text in English (the base table), French, German
// and Italian for every key they look up and
// plain images (the dialog box, the three icons, the yellow and grey buttons).

#include <string>

namespace testsupport {

class SampleSupportResources {
  public:
    static constexpr int kIconSide = 60;
    static constexpr int kErrorIconWidth = 80;
    static constexpr int kErrorIconHeight = 64;

    // False, naming the file in `error`, when something cannot be written.
    static bool Write(const std::string& applicationBundle, std::string* error);
};

} // namespace testsupport
