#pragma once
// The patch archives of the content server, as zip files: five language archives, listed
// as "attach_<n>.zip" and served under each localised name "attach_<n>_<code>.zip", and
// four table archives "table_<n>.zip" that together hold every table file of a table set
// (or any other save-folder files) under its path in the save folder ("bin/..."). No
// GoogleTest here.

#include "tests/support/net/ZipFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class MinimumGameData;

class PatchArchives {
  public:
    static constexpr int kLanguageArchives = 5;
    static constexpr int kTableArchives = 4;

    // The names a patch list gives, language archives first.
    static std::vector<std::string> ListedNames();
    // Every name an archive is served under.
    static std::vector<std::string> ServedNames();
    // The codes the client puts into a language archive's name.
    static const std::vector<std::string>& LanguageCodes();
    // The entry of language archive n (1 to 5) and what it holds for a code.
    static std::string LanguageEntry(int n);
    static std::string LanguageBody(int n, const std::string& code);

    // What language archive n (1 to 5) holds for a code.
    using LanguageFiles = std::function<std::vector<ZipFixtureEntry>(int n, const std::string& code)>;

    // Writes every served archive into `folder` (made when missing); the table archives hold
    // the tables, then `extraFiles` (save-folder paths). On failure `error` says which.
    static bool Write(const std::string& folder, const MinimumGameData& tables, std::string* error,
                      const std::vector<ZipFixtureEntry>& extraFiles = {});
    // The same with other contents: the table archives split `tableFiles` into four runs in
    // order.
    static bool Write(const std::string& folder, const std::vector<ZipFixtureEntry>& tableFiles,
                      const LanguageFiles& languageFiles, std::string* error);
};

} // namespace testsupport
