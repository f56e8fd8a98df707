#pragma once
// The account tied to this device, as the last device-user lookup reported it: user
// number, e-mail id, Facebook id and mobile number (absent until set) and whether each
// of the last three is set up. A plain record; main thread.

#include <optional>
#include <string>

class CVUserAuth {
  public:
    using Text = std::optional<std::string>;

    const Text& cn() const { return m_cn; }
    void setCn(const Text& cn) { m_cn = cn; }
    const Text& emailId() const { return m_emailId; }
    void setEmailId(const Text& emailId) { m_emailId = emailId; }
    const Text& facebookId() const { return m_facebookId; }
    void setFacebookId(const Text& facebookId) { m_facebookId = facebookId; }
    const Text& mobileNumber() const { return m_mobileNumber; }
    void setMobileNumber(const Text& mobileNumber) { m_mobileNumber = mobileNumber; }
    bool isEmailIdSetting() const { return m_isEmailIdSetting; }
    void setIsEmailIdSetting(bool setting) { m_isEmailIdSetting = setting; }
    bool isFacebookIdSetting() const { return m_isFacebookIdSetting; }
    void setIsFacebookIdSetting(bool setting) { m_isFacebookIdSetting = setting; }
    bool isMobileNumberSetting() const { return m_isMobileNumberSetting; }
    void setIsMobileNumberSetting(bool setting) { m_isMobileNumberSetting = setting; }

  private:
    Text m_cn;
    Text m_emailId;
    Text m_facebookId;
    Text m_mobileNumber;
    bool m_isEmailIdSetting = false;
    bool m_isFacebookIdSetting = false;
    bool m_isMobileNumberSetting = false;
};
