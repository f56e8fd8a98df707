/*
 * Reads one language's pictures from the sample bundle: Read walks the folder that Folder names
 * and returns each file's bytes under its archive path.
 */
#include "tests/support/sprites/LanguageSheets.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

constexpr const char* kAttachFolder = "attach";

} // namespace

std::string LanguageSheets::Folder(const std::string& bundle, const std::string& language)
{
    return bundle + "/" + language + "/" + kAttachFolder;
}

std::vector<std::pair<std::string, std::string>> LanguageSheets::Read(const std::string& bundle,
                                                                      const std::string& language)
{
    std::vector<std::pair<std::string, std::string>> pictures;
    std::error_code error;
    // With an error code, a missing folder gives an empty range instead of an exception, so the
    // result is then empty.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(bundle, language), error)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        pictures.emplace_back(std::string(kAttachFolder) + "/" + entry.path().filename().string(), bytes.str());
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

} // namespace testsupport
