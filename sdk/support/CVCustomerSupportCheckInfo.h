#pragma once
// The account and device report as the customer-support module runs it: CheckInfo's
// report, whose values also count as changed while any of the separately stored "cn",
// "kakaoId", "osVer" and "deviceModel" is missing, empty or different. Both share the
// user defaults, so each sees the other's records. Main thread; blocks while it sends.

#include "sdk/notices/CheckInfo.h"

class CVCustomerSupportCheckInfo : public CheckInfo {
  public:
    static void sendUserAccount_kakaoId_gameCode(const Text& accountNumber, const Text& kakaoId, const Text& gameCode);
    static bool checkParam_kakaoId_osVer_deviceModel(const std::string& accountNumber, const std::string& kakaoId,
                                                     const std::string& osVer, const std::string& deviceModel);
};
