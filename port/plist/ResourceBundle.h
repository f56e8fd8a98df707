#pragma once
// A resource bundle of the application: the folder "<Name>.bundle" in the application
// bundle, with its base string table "Localizable.plist" (a dictionary of texts) and a table
// per language beside it ("fr.lproj/Localizable.plist"). A text is read from the table of the
// device's preferred language first, then from the base one, as a phone's bundles are.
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
    // The text under the key in the device language's table, else in the base table; "" when
    // neither has it.
    std::string Text(const std::string& key) const;

  private:
    ResourceBundle(std::string path, Json::Value languageStrings, Json::Value baseStrings);

    std::string m_path;
    Json::Value m_languageStrings;
    Json::Value m_baseStrings;
};

} // namespace port
