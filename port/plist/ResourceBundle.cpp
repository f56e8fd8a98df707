/*
 * Opens a bundle folder by name and loads its two string tables once, so lookups touch no file and
 * a later change of language is not seen by an open bundle. Each table is made a dictionary at
 * loading, empty if need be, and Text relies on that when it searches them in order.
 */
#include "port/plist/ResourceBundle.h"

#include "port/core/DeviceInfo.h"
#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"

#include <algorithm>

#include <cctype>
#include <sys/stat.h>

namespace port {
namespace {

constexpr const char* kStringTable = "Localizable.plist";

bool IsPlainComponent(const std::string& name)
{
    // Keeps the name to one folder directly inside the application bundle.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// A language code as a folder name may carry it ("fr", "pt-BR", "zh_Hans").
bool IsLanguageCode(const std::string& language)
{
    // The code becomes part of a path, so dots and slashes are refused. The test for empty is
    // needed because all_of is true for an empty range.
    return !language.empty() && std::all_of(language.begin(), language.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The dictionary of a string table; an empty one when the file is missing or holds no dictionary.
Json::Value StringTable(const std::string& path)
{
    std::optional<Json::Value> strings = PropertyList::ReadFile(path);
    return strings && strings->isObject() ? *strings : Json::Value(Json::objectValue);
}

Json::Value LanguageTable(const std::string& bundlePath)
{
    const std::string language = DeviceInfo::PreferredLanguage();
    // An unusable code leaves this table empty, and the base table answers alone.
    if (!IsLanguageCode(language))
        return Json::Value(Json::objectValue);
    return StringTable(bundlePath + "/" + language + ".lproj/" + kStringTable);
}

} // namespace

std::shared_ptr<ResourceBundle> ResourceBundle::Named(const std::string& name)
{
    const std::string path = Paths::Bundle() + "/" + name + ".bundle";
    if (!IsPlainComponent(name) || !IsFolder(path))
        return nullptr;
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<ResourceBundle>(
        new ResourceBundle(path, LanguageTable(path), StringTable(path + "/" + kStringTable)));
}

ResourceBundle::ResourceBundle(std::string path, Json::Value languageStrings, Json::Value baseStrings)
    : m_path(std::move(path)), m_languageStrings(std::move(languageStrings)), m_baseStrings(std::move(baseStrings))
{
}

std::string ResourceBundle::Text(const std::string& key) const
{
    for (const Json::Value* table : {&m_languageStrings, &m_baseStrings}) {
        // Unlike operator[] on a mutable value, find adds no entry for a missing key. An entry
        // that is not a string falls through to the base table, while an empty string counts as
        // found.
        const Json::Value* text = table->find(key.data(), key.data() + key.size());
        if (text && text->isString())
            return text->asString();
    }
    return "";
}

} // namespace port
