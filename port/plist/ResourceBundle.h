#pragma once
// A resource bundle of the application: the folder "<Name>.bundle" in the application
// bundle, with its string table "Localizable.plist" (a dictionary of texts).
// Contract: main thread; a missing bundle is reported by Named() returning null.

#include <json/value.h>

#include <memory>
#include <string>

namespace port {

class ResourceBundle {
  public:
    // Null when the name is not one plain component or the folder does not exist.
    static std::shared_ptr<ResourceBundle> Named(const std::string& name);

    const std::string& Path() const { return m_path; }
    // The text under the key in the string table; "" when absent.
    std::string Text(const std::string& key) const;

  private:
    ResourceBundle(std::string path, Json::Value strings);

    std::string m_path;
    Json::Value m_strings;
};

} // namespace port
