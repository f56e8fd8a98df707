#pragma once
// The sample bundle's English texts for the keys the game looks up, beyond the start-up
// texts: every screen's labels, messages and server messages, with the same conversions
// ("%d", "%s") as the game fills in. Numbered families (server messages, descriptions of
// the sample armies, pets and items) cover the numbers the sample tables use.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class SampleTexts {
  public:
    // (key, text), each key once and none of the start-up texts' keys.
    static std::vector<std::pair<std::string, std::string>> English();
    // The language codes of the sample bundle's text tables, "en" first.
    static const std::vector<std::string>& LanguageCodes();
};

} // namespace testsupport
