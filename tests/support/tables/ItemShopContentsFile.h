#pragma once
// Writes the item shop contents file "bin/sicl.bin" of a save folder: the entry count, the
// entries and a trailer holding the sum of every byte before it, with switches that damage
// it the ways a downloaded copy can be damaged. Shared by tests and tools.

#include "tests/support/tables/ItemShopFileRow.h"
#include "tests/support/tables/TableFixtureFile.h"

#include <string>

namespace testsupport {

class ItemShopContentsFile {
  public:
    ItemShopContentsFile();

    ItemShopContentsFile& Add(const ItemShopFileRow& row);
    // A row with distinct prices derived from the shop number.
    static ItemShopFileRow Row(int32_t shopSequenceNumber, int32_t kind, int32_t itemIndex);

    // Damage switches, applied when the bytes are built.
    ItemShopContentsFile& TrailerOffByOne();
    // Ends the file after the count and the first `entries` entries (no trailer).
    ItemShopContentsFile& TruncatedAfter(int entries);
    // Declares far more entries than the file holds.
    ItemShopContentsFile& HugeCount();
    // Inverts one byte of the entry's 32-byte block, leaving the trailer as it was.
    ItemShopContentsFile& FlipBlockByte(int entry, int byte = 0);

    int EntryCount() const { return m_file.RecordCount(); }
    std::string Bytes() const { return m_file.Bytes(); }
    // "bin/sicl.bin"
    std::string RelativePath() const { return m_file.RelativePath(); }
    // Writes save folder + "/bin/sicl.bin"; on failure `error` says why.
    bool WriteInto(const std::string& saveFolder, std::string* error) const;

  private:
    TableFixtureFile m_file;
};

} // namespace testsupport
