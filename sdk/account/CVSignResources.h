#pragma once
// The texts of the account screens and the sign-in engine's alerts: the string table of
// the resource bundle "CVSignResources" in the application bundle. A missing bundle writes
// the debug line "CVSignResources.bundle File is not found." under the caller's name and
// line, and every text then reads "". Main thread.

#include <memory>
#include <string>

namespace port {
class ResourceBundle;
}

class CVSignResources {
  public:
    static constexpr const char* kBundleName = "CVSignResources";

    CVSignResources(const char* className, int line);

    // The text under the key; "" when the bundle or the key is missing.
    std::string text(const std::string& key) const;

  private:
    std::shared_ptr<port::ResourceBundle> m_bundle;
};
