/*
 * Builds the offer table by handing rows and damage settings to the TableFixtureFile it owns. The
 * settings are only stored here and take effect when the bytes are built, so they can be chained
 * with Add in any order.
 */
#include "tests/support/tables/SpecialOfferTableFile.h"

namespace testsupport {

SpecialOfferTableFile::SpecialOfferTableFile() : m_file(TableFixtureFile::Of<SpecialOfferFileRow>()) {}

SpecialOfferTableFile& SpecialOfferTableFile::Add(const SpecialOfferFileRow& row)
{
    m_file.Add(row);
    return *this;
}

// Offer 7 of pet type 3 gets character index 103 and the title "offer 7". Fields not set here keep
// the row's defaults, including level 1 and listing rule 1.
SpecialOfferFileRow SpecialOfferTableFile::Offer(int32_t contentsId, int32_t petType, int32_t bluePrice,
                                                 int32_t leafPrice)
{
    SpecialOfferFileRow row;
    row.contentsId = contentsId;
    row.characterIndex = 100 + petType;
    row.petType = petType;
    row.bluePrice = bluePrice;
    row.leafPrice = leafPrice;
    row.title = "offer " + std::to_string(contentsId);
    row.text = "text of offer " + std::to_string(contentsId);
    return row;
}

SpecialOfferTableFile& SpecialOfferTableFile::DeclaredCount(int32_t count)
{
    m_file.SetDeclaredCount(count);
    return *this;
}

SpecialOfferTableFile& SpecialOfferTableFile::TruncatedAfter(int records, int extra)
{
    // With 2 records and 10 extra bytes the cut is at 4 + 2 * 364 + 10 = 742.
    m_file.TruncateAt(TableFixtureFile::kCountBytes + static_cast<size_t>(records) * SpecialOfferFileRow::kBytes +
                      static_cast<size_t>(extra));
    return *this;
}

bool SpecialOfferTableFile::WriteInto(const std::string& saveFolder, std::string* error) const
{
    return m_file.WriteInto(saveFolder, error);
}

} // namespace testsupport
