#pragma once
// The account and device report: tells the publisher's log server, once per change, which
// account (account number or Kakao id) plays on which system version and device model for
// which game. It runs while the key service's permission ("open" in the user defaults)
// allows it and the four values differ from the last ones recorded; the values travel
// enciphered under a key and vector fetched from the key service at each sending.
// Both requests are synchronous on the calling thread (the main thread); every failure
// ends the report silently. The addresses are the settings "account_key_service_url"
// (the mobile API host) and "account_log_url" (the log server's root).
// CVCustomerSupportCheckInfo shares all of it but the change test.

#include <optional>
#include <string>

class CheckInfo {
  public:
    using Text = std::optional<std::string>;

    // The whole report; returns when it has finished. A missing account number, Kakao id
    // or game code counts as the empty text.
    static void sendUserAccount_kakaoId_gameCode(const Text& accountNumber, const Text& kakaoId, const Text& gameCode);
    // True unless the four values equal those of the last run that reached the key service.
    static bool checkParam_kakaoId_osVer_deviceModel(const std::string& accountNumber, const std::string& kakaoId,
                                                     const std::string& osVer, const std::string& deviceModel);
    // Enciphers the four values and sends the report; sends nothing when one cannot be
    // enciphered (no usable key or vector).
    static void paramCrypto_kakaoId_osVer_deviceModel_key_iv_gameCode(
        const std::string& accountNumber, const std::string& kakaoId, const std::string& osVer,
        const std::string& deviceModel, const std::string& key, const std::string& iv, const std::string& gameCode);
    // Posts the report record with the four enciphered values; the reply is not read.
    static void sendLog_kakaoId_osVer_deviceModel_key_iv_gameCode(const std::string& accountNumber,
                                                                  const std::string& kakaoId, const std::string& osVer,
                                                                  const std::string& deviceModel,
                                                                  const std::string& key, const std::string& iv,
                                                                  const std::string& gameCode);
    // The device model (uname's machine field unless the setting "device_model" is set).
    static std::string getDeviceName();

  protected:
    using ChangeTest = bool (*)(const std::string& accountNumber, const std::string& kakaoId, const std::string& osVer,
                                const std::string& deviceModel);

    // The report with the caller's change test.
    static void Run(const Text& accountNumber, const Text& kakaoId, const Text& gameCode, ChangeTest changed);
    // Whether "logData" holds exactly these four values.
    static bool MatchesLogData(const std::string& accountNumber, const std::string& kakaoId, const std::string& osVer,
                               const std::string& deviceModel);
};
