#pragma once
// The sample bundle's movie and story scripts: per language a short opening
// ("opening_<code>.xml") with its captions in that language and the story told after the
// first stages ("story_<code>.xml"); an ending that rolls the credits ("ending.xml") and the
// credit list ("credit.xml"). They play with the movie, story and credit sprite sets of
// StartupSpriteFixtures. The tutorial script ("tutorial.xml") holds the lottery's first-time
// guide, its texts on a plain panel of the battle tutorial's set.

#include "tests/support/tables/SampleTextWords.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class SampleBundleScripts {
  public:
    // The opening with its two captions.
    static std::string Opening(const std::vector<std::string>& captions);
    // One STORY per (world, stage), its pages in the order given.
    static std::string Story(const std::vector<SampleTextWords::StoryPage>& pages);
    static std::string Ending();
    static std::string Credits();
    // Writes the ending and the credits at the bundle's root; false when one cannot be written.
    static bool Write(const std::string& folder);
    // The lottery's guide: one step per English text of `guides` (each language's guide by its code), shown at once
    // with that text in every language of `guides`.
    static std::string Tutorial(const std::map<std::string, std::vector<std::string>>& guides);
    static bool WriteTutorial(const std::string& folder, const std::map<std::string, std::vector<std::string>>& guides);
    // Writes a language's opening and story at the bundle's root; false when one cannot be written.
    static bool WriteLanguage(const std::string& folder, const std::string& language, const SampleTextWords& words);
};

} // namespace testsupport
