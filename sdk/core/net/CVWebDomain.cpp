/*
 * Asks the settings anew on each call; no copy is kept.
 */
#include "sdk/core/net/CVWebDomain.h"

#include "port/core/Settings.h"

std::string CVWebDomain()
{
    return port::Settings::GetString("sdk_web_domain", "corvane.example");
}
