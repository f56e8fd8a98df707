#include "tests/support/sprites/FixtureCache.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

fs::path ProgramPath()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

// "-<build time>-<size>" of a program.
std::string BuildStamp(const fs::path& program)
{
    std::error_code error;
    const auto built = fs::last_write_time(program, error).time_since_epoch().count();
    const auto size = fs::file_size(program, error);
    return "-" + std::to_string(built) + "-" + std::to_string(size);
}

// "<name><stamp of the test program>[<stamp of the program that writes the files>]".
std::string EntryName(const fs::path& program, const std::string& name, const std::string& madeBy)
{
    return name + BuildStamp(program) + (madeBy.empty() ? std::string() : BuildStamp(madeBy));
}

// Entries of the same writer left by earlier builds of the program.
void DropOlderEntries(const fs::path& root, const std::string& name, const std::string& current)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        const std::string file = entry.path().filename().string();
        if (file != current && file.compare(0, name.size() + 1, name + "-") == 0)
            fs::remove_all(entry.path(), error);
    }
}

// Writes the entry into a folder of this process and publishes it with one rename; when
// another test process published it first, its copy stays and this one is dropped.
bool WriteEntry(const fs::path& root, const std::string& entryName, const FixtureCache::Writer& write)
{
    std::error_code error;
    const fs::path staging = root / (".writing-" + entryName + "-" + std::to_string(getpid()));
    fs::remove_all(staging, error);
    if (!fs::create_directories(staging, error) || !write(staging.string())) {
        fs::remove_all(staging, error);
        return false;
    }
    fs::rename(staging, root / entryName, error);
    if (error)
        fs::remove_all(staging, error);
    return fs::is_directory(root / entryName, error);
}

} // namespace

bool FixtureCache::Fill(const std::string& folder, const std::string& name, const Writer& write,
                        const std::string& madeBy)
{
    const fs::path program = ProgramPath();
    if (program.empty())
        return write(folder);
    // A folder per program: programs built side by side have other build times, and each
    // drops the entries it takes for older builds of its own.
    const fs::path root = program.parent_path() / "fixture-cache" / program.filename();
    const std::string entryName = EntryName(program, name, madeBy);
    const fs::path entry = root / entryName;
    std::error_code error;
    if (!fs::is_directory(entry, error)) {
        DropOlderEntries(root, name, entryName);
        if (!WriteEntry(root, entryName, write))
            return write(folder);
    }
    fs::create_directories(folder, error);
    fs::copy(entry, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    return !error;
}

} // namespace testsupport
