#pragma once
// The pending store purchases "corvaneBilling.save" of the documents folder, read from its
// layout alone: an XML property list whose root dictionary holds the array "requests" of
// one dictionary per purchase, with the text entries "tId", "itemId", "tIdMarket", "date"
// and "receipt", and "state" "registered" for a transaction id registered before its
// payment. Texts are read as written, white space included. No GoogleTest here.

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct PendingPurchaseEntry {
    std::string tId;
    std::string itemId;
    std::string tIdMarket;
    std::string date;
    std::string receipt;
    // "registered" for a registration not paid yet, empty for a purchase.
    std::string state;
};

class PendingPurchaseFile {
  public:
    static constexpr const char* kName = "corvaneBilling.save";

    // The dictionaries of "requests" in order (other entries left out); empty when the file
    // is missing. Null when the file is no property list with that array.
    static std::optional<std::vector<PendingPurchaseEntry>> Read(const std::string& documentsFolder);
    // The entries of Read that are purchases (registrations left out).
    static std::optional<std::vector<PendingPurchaseEntry>> ReadPurchases(const std::string& documentsFolder);
};

} // namespace testsupport
