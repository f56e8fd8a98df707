#pragma once
// The key and vector that an overlay page's parameters carry, asked of the configuration's
// security service. Main thread.

#include <functional>
#include <string>

class CVPageKeys {
  public:
    // `next` gets both once they are in; `fail` runs when the service fails or leaves
    // either out.
    static void Ask(const std::string& configurationName, std::function<void()> fail,
                    std::function<void(const std::string& key, const std::string& vector)> next);
};
