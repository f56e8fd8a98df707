#pragma once
// Writes the pet shop's offer file "bin/spcl.bin" of a save folder: the count, the records
// and a 4-byte trailer, with switches for the damage a downloaded copy can have. Shared by
// tests and tools.

#include "tests/support/tables/SpecialOfferFileRow.h"
#include "tests/support/tables/TableFixtureFile.h"

#include <string>

namespace testsupport {

class SpecialOfferTableFile {
  public:
    SpecialOfferTableFile();

    SpecialOfferTableFile& Add(const SpecialOfferFileRow& row);
    // A listed level-1 offer of that pet type with these prices.
    static SpecialOfferFileRow Offer(int32_t contentsId, int32_t petType, int32_t bluePrice, int32_t leafPrice);

    // Declares `count` records whatever the file holds.
    SpecialOfferTableFile& DeclaredCount(int32_t count);
    // Ends the file after the count, `records` whole records and `extra` bytes of the next.
    SpecialOfferTableFile& TruncatedAfter(int records, int extra = 0);

    std::string Bytes() const { return m_file.Bytes(); }
    std::string RelativePath() const { return m_file.RelativePath(); }
    // Writes save folder + "/bin/spcl.bin"; on failure `error` says why.
    bool WriteInto(const std::string& saveFolder, std::string* error) const;

  private:
    TableFixtureFile m_file;
};

} // namespace testsupport
