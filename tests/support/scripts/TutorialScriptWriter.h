#pragma once
// Writes "tutorial.xml": RESOURCES > DATA > TUTORIAL elements (the steps, in the order
// added) and RESOURCES > STRING with the Language list and, per language, its "string"
// texts by name.

#include "tests/support/scripts/ScriptXml.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class TutorialScriptWriter {
  public:
    // A step with every attribute a step carries (TUTORIAL_TYPE, CATEGORY, INDEX, X, Y,
    // WIDTH, HEIGHT, ANGLE, SPRITE_INDEX 0); `extra` adds or replaces attributes.
    TutorialScriptWriter& Step(int category, int index, int type, const ScriptXml::Attributes& extra = {});
    // A step with exactly these attributes.
    TutorialScriptWriter& RawStep(const ScriptXml::Attributes& attributes);
    TutorialScriptWriter& Languages(const std::vector<std::string>& names);
    TutorialScriptWriter& Text(const std::string& language, const std::string& key, const std::string& text);

    std::string Document() const;

  private:
    std::string m_steps;
    std::vector<std::string> m_languages;
    std::map<std::string, std::string> m_texts;
};

} // namespace testsupport
