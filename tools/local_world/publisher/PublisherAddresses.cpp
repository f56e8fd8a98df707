/*
 * Builds the list of keys and addresses that the configuration service sends, by joining one base
 * address to fixed paths. Sign-in keys get their paths from their own names, while the others are
 * paired with a path by hand.
 */
#include "tools/local_world/publisher/PublisherAddresses.h"

#include "sdk/account/CVSignAddressKeys.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tools/local_world/publisher/AccountService.h"
#include "tools/local_world/publisher/PopupService.h"

#include <utility>

namespace {

// "signin_url" becomes "/publisher/account/signin".
std::string AccountPath(const std::string& key)
{
    const std::string suffix = "_url";
    // The ending is cut by length alone, so a key must end in "_url". A key shorter than that
    // would wrap the count and be kept whole.
    return std::string(localworld::PublisherAddresses::kServiceRoot) + "/account/" +
           key.substr(0, key.size() - suffix.size());
}

} // namespace

namespace localworld {

Json::Value PublisherAddresses::List(const std::string& plainBase)
{
    Json::Value list(Json::arrayValue);
    for (const char* key : kCVSignAddressKeys)
        testsupport::PublisherConfiguration::AddEntry(list, key, plainBase + AccountPath(key));
    const std::string root = plainBase + kServiceRoot;
    // The two log paths already begin with kServiceRoot, so they join plainBase; on root they
    // would become "/publisher/publisher/log/...".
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
