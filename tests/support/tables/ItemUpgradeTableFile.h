#pragma once
// Writes the item upgrade table "bin/iur.bin" of a save folder: the row count, the rows and a
// trailer holding the sum of every byte before it, with switches that damage it the ways a
// downloaded copy can be damaged. Two rows may target one level; a leaf base of 200 is
// stored as such (the game reads its low byte as -56). Shared by tests and benchmarks.

#include "tests/support/tables/ItemUpgradeFileRow.h"
#include "tests/support/tables/TableFixtureFile.h"

#include <string>

namespace testsupport {

class ItemUpgradeTableFile {
  public:
    ItemUpgradeTableFile();

    ItemUpgradeTableFile& Add(const ItemUpgradeFileRow& row);
    static ItemUpgradeFileRow Row(int32_t targetLevel, int32_t successRate, int32_t blueBase, int32_t leafBase,
                                  int32_t bonusBase);
    // Rows for levels 1 to `levels`: rate 900 - 100 level, blue 10 level, leaf 2 level, bonus 1000.
    ItemUpgradeTableFile& Levels(int levels);

    // Damage switches, applied when the bytes are built.
    ItemUpgradeTableFile& TrailerOffByOne();
    // Ends the file after the count and the first `rows` rows (no trailer).
    ItemUpgradeTableFile& TruncatedAfter(int rows);
    // Declares far more rows than the file holds.
    ItemUpgradeTableFile& HugeCount();

    std::string Bytes() const { return m_file.Bytes(); }
    // "bin/iur.bin"
    std::string RelativePath() const { return m_file.RelativePath(); }
    // Writes save folder + "/bin/iur.bin"; on failure `error` says why.
    bool WriteInto(const std::string& saveFolder, std::string* error) const;

  private:
    TableFixtureFile m_file;
};

} // namespace testsupport
