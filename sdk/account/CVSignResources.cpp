/*
 * Looks the resource bundle up once, when the object is made, and answers every text request from
 * that one lookup, found or not.
 */
#include "sdk/account/CVSignResources.h"

#include "port/plist/ResourceBundle.h"
#include "sdk/core/log/CVDebugLog.h"

CVSignResources::CVSignResources(const char* className, int line) : m_bundle(port::ResourceBundle::Named(kBundleName))
{
    if (!m_bundle)
        CVDebugLog(className, line, std::string(kBundleName) + ".bundle File is not found.");
}

std::string CVSignResources::text(const std::string& key) const
{
    return m_bundle ? m_bundle->Text(key) : std::string();
}
