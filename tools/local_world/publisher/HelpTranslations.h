#pragma once
// The help site's pages in French, German and Italian, each at the path of its English page
// (HelpSite keeps the English ones).

#include <string>
#include <vector>

namespace localworld {

struct HelpPage {
    const char* path;
    const char* title;
    const char* body;
};

class HelpTranslations {
  public:
    // The pages in "fr", "de" or "it"; none for another language.
    static const std::vector<HelpPage>& In(const std::string& language);
};

} // namespace localworld
