#include "port/plist/ResourceBundle.h"

#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"

#include <sys/stat.h>

namespace port {
namespace {

bool IsPlainComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::shared_ptr<ResourceBundle> ResourceBundle::Named(const std::string& name)
{
    const std::string path = Paths::Bundle() + "/" + name + ".bundle";
    if (!IsPlainComponent(name) || !IsFolder(path))
        return nullptr;
    std::optional<Json::Value> strings = PropertyList::ReadFile(path + "/Localizable.plist");
    return std::shared_ptr<ResourceBundle>(
        new ResourceBundle(path, strings && strings->isObject() ? *strings : Json::Value(Json::objectValue)));
}

ResourceBundle::ResourceBundle(std::string path, Json::Value strings)
    : m_path(std::move(path)), m_strings(std::move(strings))
{
}

std::string ResourceBundle::Text(const std::string& key) const
{
    const Json::Value& text = m_strings[key];
    return text.isString() ? text.asString() : "";
}

} // namespace port
