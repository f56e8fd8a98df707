#pragma once
// The sample bundle's "CVPopupResources.bundle" for the notice board, the event popups
// and their error page: a text in English (the base table), French, German and Italian
// for every key they look up, and plain images at
// the sizes their frames give them (both styles' bars, buttons and check boxes, the
// board's bar and buttons, the error page's icon).

#include "tests/support/sdk/SdkBundleFixture.h"

#include <string>

namespace testsupport {

class SamplePopupResources {
  public:
    static constexpr int kIconWidth = 100;
    static constexpr int kIconHeight = 80;

    // Every text of the bundle in each language.
    static const SdkBundleFixture::LocalizedTexts& Texts();
    // False, naming the file in `error`, when something cannot be written.
    static bool Write(const std::string& applicationBundle, std::string* error);
};

} // namespace testsupport
