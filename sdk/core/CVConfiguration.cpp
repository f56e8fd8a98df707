/*
 * Keeps the settings as members of one JSON object, each under a "CV_" key. The named getters and
 * setters only pick the key: reads go through TextFor to objectForKey, writes through SetText to
 * setObject_forKey. That last method also refreshes the atomic copy of the log switch, so whatever
 * changes m_configuration without it has to update m_useLog itself, as clear() does.
 */
#include "sdk/core/CVConfiguration.h"

#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"
#include "sdk/core/CVJson.h"

namespace {

constexpr const char* kDiv2Url = "CV_DIV2_URL";
constexpr const char* kChannel = "CV_CHANNEL";
constexpr const char* kLocale = "CV_LOCALE";
constexpr const char* kZone = "CV_ZONE";
constexpr const char* kVersion = "CV_VERSION";
constexpr const char* kGameCode = "CV_GAMECODE";
constexpr const char* kAuth = "CV_AUTH";
constexpr const char* kUseLog = "CV_USE_LOG";

using CVJson::TextOf;

// An absent setting prints as "(null)", while an empty one prints nothing between its parentheses.
std::string Described(const CVConfiguration::Text& text)
{
    return text ? *text : "(null)";
}

} // namespace

std::shared_ptr<CVConfiguration> CVConfiguration::sharedConfiguration()
{
    static std::shared_ptr<CVConfiguration> shared = init();
    return shared;
}

std::shared_ptr<CVConfiguration> CVConfiguration::init()
{
    // The constructor is private, which rules out std::make_shared. Each call gives a separate
    // object; only sharedConfiguration() hands out the common one.
    return std::shared_ptr<CVConfiguration>(new CVConfiguration());
}

void CVConfiguration::loadFromFile(const Text& name)
{
    if (!name || name->empty())
        return;
    std::optional<Json::Value> list = port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + *name + ".plist");
    // Checked before the first setter runs, so a failed read leaves the earlier settings whole
    // rather than half replaced.
    if (!list || !list->isObject())
        return;
    // TextOf gives no value for a missing entry and for one that is not a string, so a list whose
    // "version" is the number 3 removes the stored version.
    setDiv2Url(TextOf((*list)["div2"]));
    setChannel(TextOf((*list)["channel"]));
    setLocale(TextOf((*list)["locale"]));
    setZoneType(TextOf((*list)["zone"]));
    setVersion(TextOf((*list)["version"]));
    setGameCode(TextOf((*list)["gamecode"]));
    setAuth(TextOf((*list)["auth"]));
    if (list->isMember("useLog"))
        setUseLog(port::PropertyList::IsTrue((*list)["useLog"]));
}

void CVConfiguration::clear()
{
    // This assignment bypasses setObject_forKey, so the flag has to be reset by hand on the next
    // line.
    m_configuration = Json::Value(Json::objectValue);
    m_useLog = false;
}

CVConfiguration::Text CVConfiguration::div2Url() const
{
    return TextFor(kDiv2Url);
}
CVConfiguration::Text CVConfiguration::channel() const
{
    return TextFor(kChannel);
}
CVConfiguration::Text CVConfiguration::locale() const
{
    return TextFor(kLocale);
}
CVConfiguration::Text CVConfiguration::zoneType() const
{
    return TextFor(kZone);
}
CVConfiguration::Text CVConfiguration::version() const
{
    return TextFor(kVersion);
}
CVConfiguration::Text CVConfiguration::gameCode() const
{
    return TextFor(kGameCode);
}
CVConfiguration::Text CVConfiguration::auth() const
{
    return TextFor(kAuth);
}

void CVConfiguration::setDiv2Url(const Text& value)
{
    SetText(kDiv2Url, value);
}
void CVConfiguration::setChannel(const Text& value)
{
    SetText(kChannel, value);
}
void CVConfiguration::setLocale(const Text& value)
{
    SetText(kLocale, value);
}
void CVConfiguration::setZoneType(const Text& value)
{
    SetText(kZone, value);
}
void CVConfiguration::setVersion(const Text& value)
{
    SetText(kVersion, value);
}
void CVConfiguration::setGameCode(const Text& value)
{
    SetText(kGameCode, value);
}
void CVConfiguration::setAuth(const Text& value)
{
    SetText(kAuth, value);
}

void CVConfiguration::setUseLog(bool value)
{
    setObject_forKey(Json::Value(value ? 1 : 0), kUseLog);
}

Json::Value CVConfiguration::objectForKey(const std::string& key) const
{
    return m_configuration.isMember(key) ? m_configuration[key] : Json::Value();
}

void CVConfiguration::setObject_forKey(const Json::Value& value, const std::string& key)
{
    // Removing first lets a null value mean "no such setting": the key is gone instead of holding
    // null.
    m_configuration.removeMember(key);
    if (!value.isNull())
        m_configuration[key] = value;
    // Derived from what is now stored, not from the argument, so replacing and removing the key
    // both reach the flag.
    if (key == kUseLog)
        m_useLog = port::PropertyList::IsTrue(objectForKey(kUseLog));
}

std::string CVConfiguration::description() const
{
    return "<CVConfiguration : DIV2Url(" + Described(div2Url()) + "), channel(" + Described(channel()) + "), locale(" +
           Described(locale()) + "), zoneType(" + Described(zoneType()) + "), version(" + Described(version()) +
           "), gameCode(" + Described(gameCode()) + "), auth(" + Described(auth()) + "), useLog(" +
           (useLog() ? "YES" : "NO") + ")>";
}

CVConfiguration::Text CVConfiguration::TextFor(const char* key) const
{
    return TextOf(objectForKey(key));
}

void CVConfiguration::SetText(const char* key, const Text& value)
{
    // Absent turns into null, which setObject_forKey takes as removal; an empty string is stored
    // and stays present.
    setObject_forKey(value ? Json::Value(*value) : Json::Value(), key);
}
