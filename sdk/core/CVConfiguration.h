#pragma once
// The SDK's settings: which service it serves (configuration-service address, channel,
// locale, zone, version, game code, sign-in channel type) and whether it writes debug
// lines. Read from a property list of the application bundle that the caller names;
// every part of the SDK reads them through the shared instance, so the list loaded last
// is what every reader sees. Main thread, except useLog(), which any thread may read.

#include <json/value.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

class CVConfiguration {
  public:
    using Text = std::optional<std::string>;

    // Created with empty settings on first use.
    static std::shared_ptr<CVConfiguration> sharedConfiguration();
    static std::shared_ptr<CVConfiguration> init();

    // Reads "<name>.plist" of the application bundle. An absent or empty name, or a list
    // that is missing or not a dictionary, changes nothing. A text key the list lacks is
    // removed; "useLog" keeps its value when the list lacks it.
    void loadFromFile(const Text& name);
    // Forgets every setting: empty settings and no debug lines, as on first use.
    void clear();

    Text div2Url() const;
    Text channel() const;
    Text locale() const;
    Text zoneType() const;
    Text version() const;
    Text gameCode() const;
    Text auth() const;
    bool useLog() const { return m_useLog.load(); }

    // An absent value removes the setting.
    void setDiv2Url(const Text& value);
    void setChannel(const Text& value);
    void setLocale(const Text& value);
    void setZoneType(const Text& value);
    void setVersion(const Text& value);
    void setGameCode(const Text& value);
    void setAuth(const Text& value);
    void setUseLog(bool value);

    // Null when absent.
    Json::Value objectForKey(const std::string& key) const;
    // Removes the key, then stores the value unless it is null.
    void setObject_forKey(const Json::Value& value, const std::string& key);
    const Json::Value& configuration() const { return m_configuration; }

    std::string description() const;

  private:
    CVConfiguration() = default;

    Text TextFor(const char* key) const;
    void SetText(const char* key, const Text& value);

    Json::Value m_configuration{Json::objectValue};
    // Mirrors "CV_USE_LOG", so debug lines may be written from any thread.
    std::atomic<bool> m_useLog{false};
};
