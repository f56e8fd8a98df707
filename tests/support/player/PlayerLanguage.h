#pragma once
// Starts the player record on the test's fresh home folder with a chosen language option
// (0 "en", 1 "kr", 2 "jp"); returns the save folder.

#include <string>

namespace testsupport {

std::string StartPlayerWithLanguage(int languageIndex);

} // namespace testsupport
