#include "port/clients/LazyScript.h"

#include "port/clients/ClientScript.h"

namespace port {

LazyScript::LazyScript(const char* settingName, const char* clientName)
    : m_settingName(settingName), m_clientName(clientName)
{
}

Json::Value& LazyScript::Get()
{
    if (!m_loaded) {
        m_loaded = true;
        m_script = ClientScript::Load(m_settingName, m_clientName);
    }
    return m_script;
}

bool LazyScript::IsLoaded() const
{
    return m_loaded;
}

void LazyScript::Set(const Json::Value& script)
{
    m_loaded = true;
    m_script = script.isObject() ? script : Json::Value(Json::objectValue);
}

void LazyScript::Forget()
{
    m_loaded = false;
    m_script = Json::Value(Json::objectValue);
}

} // namespace port
