#pragma once
// Registers a push registration id with the SDK's push client under the bundle's list
// "corvapush_configuration", with the Kakao user id as the user key and the push-allowed
// flag. The outcome is only logged; neither the id nor the key ever is. The connector must
// outlive the registration it posts. Nothing in the game creates one: the push
// registration that runs is the SDK's own.

#include <optional>
#include <string>

class VtQSP2HttpConnector {
  public:
    VtQSP2HttpConnector() { init(); }

    // Clears the registration id, the Kakao id and the flag.
    void init();
    // Keeps copies of the texts (null is none) and the flag, then registers on the main
    // thread without waiting.
    void Set_CorvaneGCM_PushData_WithRegID_kakaoID_flag(const char* regId, const char* kakaoId, int flag);
    // Main thread: sets a push client up from the configuration list and, when that gave one,
    // sends the registration.
    void CorvaneGCM_Push_Registration();

  private:
    std::optional<std::string> pRegID;
    std::optional<std::string> pKakaoID;
    int iFlag = 0;
};
