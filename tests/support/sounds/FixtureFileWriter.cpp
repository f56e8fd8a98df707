/*
 * Stores raw bytes at a path, replacing any earlier content.
 */
#include "tests/support/sounds/FixtureFileWriter.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

bool FixtureFileWriter::Write(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    // The error is not tested here: if the folder is still missing, opening the file fails.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace testsupport
