/*
 * Loads a regression input whole into memory, choosing the reader by the file name's ending: zlib
 * for packed files, TestRoots for the others. Bytes records a failed read as a non-fatal failure,
 * so its caller still runs on with whatever was read.
 */
#include "tests/support/app/RegressionInputs.h"

#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace testsupport {
namespace {

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Unpack(const std::string& path, std::string* bytes)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes->clear();
    char chunk[1 << 16];
    int read = 0;
    while ((read = gzread(file, chunk, sizeof chunk)) > 0)
        bytes->append(chunk, static_cast<size_t>(read));
    // gzread returns 0 at the end and -1 on an error, and gzclose also reports a stream cut short.
    return gzclose(file) == Z_OK && read == 0;
}

} // namespace

std::string RegressionInputs::Path(const std::string& name)
{
    return std::string(GLIMMERFOLK_REGRESSION_INPUTS_DIR) + "/" + name;
}

std::string RegressionInputs::Bytes(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(Read(Path(name), &bytes)) << "missing regression input " << name;
    return bytes;
}

bool RegressionInputs::Read(const std::string& path, std::string* bytes)
{
    return EndsWith(path, ".gz") ? Unpack(path, bytes) : TestRoots::ReadFile(path, bytes);
}

} // namespace testsupport
