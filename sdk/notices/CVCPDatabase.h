#pragma once
// The event popups' page cache file "corvapop.db" in the caches folder. Every call opens
// its own connection (creating the file when missing), runs one statement with its texts
// bound in order, finalises it and closes, so calls from different threads share nothing.
// A file that cannot be opened, a file that is no database, a busy database or a failed
// statement make the call do nothing, silently; nothing waits or retries. Any thread.

#include <optional>
#include <string>
#include <vector>

class CVCPDatabase {
  public:
    static std::string path();
    // Runs the statement to its first result; false when any step failed.
    static bool execute(const std::string& sql, const std::vector<std::string>& texts);
    // The first column of each row in order; a NULL column reads as absent. A failure
    // part-way gives no rows.
    static std::vector<std::optional<std::string>> column(const std::string& sql,
                                                          const std::vector<std::string>& texts);
};
