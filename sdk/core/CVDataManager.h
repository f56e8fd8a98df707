#pragma once
// The SDK's save files: dictionaries kept as property lists "<name>.save" in the caches
// folder (0600, written aside and moved into place), and kept in memory once loaded or
// saved, so a name's file is read at most once per run. A file that holds no dictionary is
// set aside as "<name>.save.damaged" (port::FileSystem::SetAside) with a log line. A name must
// be one plain file name (letters, digits, ".", "_", "-"); others are refused with a log line.
// Main thread.

#include <json/value.h>

#include <memory>
#include <string>

class CVDataManager {
  public:
    // The shared manager, created on first use.
    static std::shared_ptr<CVDataManager> get();
    // A new manager, which also becomes the shared one.
    static std::shared_ptr<CVDataManager> init();

    // The kept contents of the name, else those of its file; null when the file is
    // missing or does not hold a dictionary.
    Json::Value loadFile(const std::string& name);
    // Keeps the dictionary and writes it to the name's file as a whole.
    void saveFile_data(const std::string& name, const Json::Value& data);
    // Stores the value under the key of the name's contents (a null value removes it)
    // and saves them.
    void saveComponent_value_key(const std::string& name, const Json::Value& value, const std::string& key);

  private:
    CVDataManager() = default;

    Json::Value m_loadData{Json::objectValue};
};
