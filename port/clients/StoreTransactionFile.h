#pragma once
// The store stand-in's unfinished transactions, kept in "store_transactions.json" of the
// home folder (0600, atomic): a JSON array with one transaction object per line. A file
// that does not read whole, or that holds a transaction dated outside the calendar, is
// moved aside (".damaged" appended, an earlier copy never replaced) with one log line; the
// transactions that can still be read from it are written to a new file and returned, so
// none of them is lost. Main thread.

#include "port/clients/StoreClient.h"

#include <string>
#include <vector>

namespace port {

class StoreTransactionFile {
  public:
    static constexpr const char* kFileName = "store_transactions.json";

    static std::vector<StoreClient::Transaction> Load();
    // False (and logged) when the file could not be written; the old one stays.
    static bool Save(const std::vector<StoreClient::Transaction>& transactions);

    static std::string Path();
};

} // namespace port
