#include "tools/local_world/publisher/PublisherAddresses.h"

#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tools/local_world/publisher/AccountService.h"
#include "tools/local_world/publisher/PopupService.h"

#include <utility>

namespace {

// The sign-in engine's addresses: all of them must be listed for it to start.
constexpr const char* kSignInAddresses[] = {
    "signup_url",
    "login_url",
    "signin_url",
    "channel_signin_url",
    "find_login_id_url",
    "find_password_url",
    "modify_password_url",
    "mobile_confirm_url",
    "nation_list_url",
    "mobile_auth_url",
    "login_result_url",
    "login_complete_url",
    "modify_id_url",
    "modify_id_complete_url",
    "modify_password_complete_url",
    "modify_phone_number_url",
    "modify_phone_number_complete_url",
    "set_profile_url",
    "set_profile_complete_url",
    "policy_url",
    "stipulation_url",
};

// "signin_url" becomes "/publisher/account/signin".
std::string AccountPath(const std::string& key)
{
    const std::string suffix = "_url";
    return std::string(localworld::PublisherAddresses::kServiceRoot) + "/account/" +
           key.substr(0, key.size() - suffix.size());
}

} // namespace

namespace localworld {

Json::Value PublisherAddresses::List(const std::string& plainBase)
{
    Json::Value list(Json::arrayValue);
    for (const char* key : kSignInAddresses)
        testsupport::PublisherConfiguration::AddEntry(list, key, plainBase + AccountPath(key));
    const std::string root = plainBase + kServiceRoot;
    const std::pair<const char*, std::string> services[] = {
        {"refresh_token_url", root + AccountService::kRefreshPath},
        {"profile_url", root + "/profile"},
        {"community_url", root + "/community"},
        {"push_url", root + "/push"},
        {"game_log_url", plainBase + kGameLogPath},
        {"log_tracking_url", plainBase + kTrackingRoot},
        {"corvapop_url", root + PopupService::kEventListPath},
        {"game_info_url", root + "/gameinfo"},
        {"webview_url", root + "/webview"},
        {"notice_url", root + "/notice"},
    };
    for (const auto& service : services)
        testsupport::PublisherConfiguration::AddEntry(list, service.first, service.second);
    return list;
}

} // namespace localworld
