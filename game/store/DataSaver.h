#pragma once
// The file of pending purchases, "corvaneBilling.save" in the documents folder: a property
// list whose root dictionary holds the array "requests", one dictionary per purchase.
// Written atomically (0600); a failed write keeps the old file. A file that cannot be read
// as such a list is moved aside (".damaged" appended, an earlier copy never replaced) with
// one log line, so no purchase in it is overwritten. Main thread.

#include <json/value.h>

#include <optional>
#include <string>

class DataSaver {
  public:
    static constexpr const char* kFileName = "corvaneBilling.save";

    // Writes the array (an empty one for a null value) under "requests".
    static bool saveFile(const Json::Value& requests);
    // A copy of "requests" when it holds at least one entry; otherwise none.
    static std::optional<Json::Value> loadFile();

    static std::string Path();
};
