/*
 * Looks the bundle up by name on each call, keeping no handle between calls.
 */
#include "sdk/support/CVSupportTexts.h"

#include "port/plist/ResourceBundle.h"

std::string CVSupportTexts::text(const std::string& key)
{
    const std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named("CVCustomerSupportResources");
    return bundle ? bundle->Text(key) : std::string();
}
