#pragma once
// The sample bundle's "CVPopupResources.bundle" for the notice board, the event popups
// and their error page: an English text for every key they look up, and plain images at
// the sizes their frames give them (both styles' bars, buttons and check boxes, the
// board's bar and buttons, the error page's icon).

#include <string>

namespace testsupport {

class SamplePopupResources {
  public:
    static constexpr int kIconWidth = 100;
    static constexpr int kIconHeight = 80;

    // False, naming the file in `error`, when something cannot be written.
    static bool Write(const std::string& applicationBundle, std::string* error);
};

} // namespace testsupport
