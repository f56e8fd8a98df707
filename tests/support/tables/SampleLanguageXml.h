#pragma once
// The sample game data's "language.xml": for every offered language but English (whose
// names are the tables' own), the achievements, the army units' and enemies' names, the
// items, the skills with their descriptions, the item prefixes and the sample pet.

#include <string>

namespace testsupport {

class SampleLanguageXml {
  public:
    static constexpr const char* kPath = "bin/language.xml";

    static std::string Document();
};

} // namespace testsupport
