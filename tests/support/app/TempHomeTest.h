#pragma once
// A test fixture on a fresh home folder, so the Caches, Documents and keychain folders
// start empty in every test. Also reads and plants files in the game's save folder.

#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

class TempHomeTest : public ::testing::Test {
  protected:
    // <home>/Library/Caches/glimmerfolk, whether or not it exists yet.
    std::string SaveFolder() const;
    std::string SaveFile(const std::string& name) const { return SaveFolder() + "/" + name; }
    void PlantSaveFile(const std::string& name, const std::string& bytes = "x") const;
    bool SaveFileExists(const std::string& name) const;

    TestRoots m_roots;
};

} // namespace testsupport
