#pragma once
// A full disk for the life of the object: every atomic file commit fails, so writers
// report failure and the old files stay. Commits go through again afterwards.

namespace testsupport {

class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace testsupport
