#pragma once
// Font files for text tests, taken from the system's installed fonts through fontconfig
// (never from a fixed path) and copied where the game looks for its TrueType font.

#include <string>

namespace testsupport {

// The name under which the game looks for its TrueType font.
extern const char* const kGameFontName;

std::string DejaVuSansFile();
std::string DejaVuSansBoldFile();
std::string WenQuanYiFile();

// Copies DejaVu Sans Bold as the game font into the application bundle's root.
void InstallGameFontInBundle();
// Copies a font as the game font into "<save folder>/<language code>/attach/".
void InstallGameFontInSaveFolder(const std::string& saveFolder, const std::string& languageCode,
                                 const std::string& fontFile);
// Writes bytes that are no font under the game font's name into a folder.
void InstallBrokenGameFont(const std::string& folder);

} // namespace testsupport
