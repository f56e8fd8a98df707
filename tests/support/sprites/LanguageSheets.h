#pragma once
// Where the sample bundle keeps a language's copies of the sheets that carry words: "<bundle>/<code>/attach/",
// the same place under the bundle as the language's archive fills under the save folder ("<code>/" with its
// "attach/" entries), where the engine looks for a sheet of the player's language first.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class LanguageSheets {
  public:
    // The folder of the language's sheets in the bundle.
    static std::string Folder(const std::string& bundle, const std::string& language);
    // The pictures there by their path in the language's archive ("attach/<name>") with their bytes, in name
    // order; empty when the bundle has none for the language.
    static std::vector<std::pair<std::string, std::string>> Read(const std::string& bundle,
                                                                 const std::string& language);
};

} // namespace testsupport
