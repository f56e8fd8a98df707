/*
 * Installs a commit observer that returns false while the object lives, and removes it on
 * destruction.
 */
#include "tests/support/app/standins/FullDisk.h"

#include "port/fs/AtomicFile.h"

namespace testsupport {

FullDisk::FullDisk()
{
    port::AtomicFile::SetCommitObserver([](const std::string&, const std::string&) { return false; });
}

FullDisk::~FullDisk()
{
    port::AtomicFile::SetCommitObserver({});
}

} // namespace testsupport
