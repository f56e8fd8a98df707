/*
 * Runs the inherited report with a stricter test of whether the values changed. The send method
 * hands its own check to the base class's Run as a function pointer; the methods are static, so
 * without that argument no override would bring the stricter check into play.
 */
#include "sdk/support/CVCustomerSupportCheckInfo.h"

#include "port/plist/UserDefaults.h"

namespace {

// The separately stored value is there, not empty, and equal to the value.
bool StoredAs(const char* key, const std::string& value)
{
    // An empty stored value fails even against an empty argument, so with an empty kakaoId the
    // check below returns true on each call.
    const std::optional<std::string> stored = port::UserDefaults::Text(key);
    return stored && !stored->empty() && *stored == value;
}

} // namespace

void CVCustomerSupportCheckInfo::sendUserAccount_kakaoId_gameCode(const Text& accountNumber, const Text& kakaoId,
                                                                  const Text& gameCode)
{
    Run(accountNumber, kakaoId, gameCode, &checkParam_kakaoId_osVer_deviceModel);
}

bool CVCustomerSupportCheckInfo::checkParam_kakaoId_osVer_deviceModel(const std::string& accountNumber,
                                                                      const std::string& kakaoId,
                                                                      const std::string& osVer,
                                                                      const std::string& deviceModel)
{
    const bool unchanged = MatchesLogData(accountNumber, kakaoId, osVer, deviceModel) &&
                           StoredAs("cn", accountNumber) && StoredAs("kakaoId", kakaoId) && StoredAs("osVer", osVer) &&
                           StoredAs("deviceModel", deviceModel);
    return !unchanged;
}
