#pragma once
// A client stand-in's script, read from the file its setting names on first use or set
// directly. Not locked: a stand-in used from several threads holds its own lock around it.

#include <json/value.h>

namespace port {

class LazyScript {
  public:
    LazyScript(const char* settingName, const char* clientName);

    // The script, read on first use.
    Json::Value& Get();
    bool IsLoaded() const;
    // Anything but an object counts as an empty script.
    void Set(const Json::Value& script);
    // Back to unread: the next use reads the file again.
    void Forget();

  private:
    const char* m_settingName;
    const char* m_clientName;
    bool m_loaded = false;
    Json::Value m_script{Json::objectValue};
};

} // namespace port
