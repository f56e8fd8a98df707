#pragma once
// What is linked to the player's publisher account: the buddy count, the user key and
// whether an e-mail id, a Facebook id and a mobile number are set. The answer of the
// linked-state query.

#include <cstdint>
#include <string>

class CVUserLinkedState {
  public:
    int32_t buddyCount() const { return m_buddyCount; }
    void setBuddyCount(int32_t count) { m_buddyCount = count; }
    const std::string& cn() const { return m_cn; }
    void setCn(const std::string& cn) { m_cn = cn; }
    bool isEmailIdSetting() const { return m_isEmailIdSetting; }
    void setIsEmailIdSetting(bool set) { m_isEmailIdSetting = set; }
    bool isFacebookIdSetting() const { return m_isFacebookIdSetting; }
    void setIsFacebookIdSetting(bool set) { m_isFacebookIdSetting = set; }
    bool isMobileNumberSetting() const { return m_isMobileNumberSetting; }
    void setIsMobileNumberSetting(bool set) { m_isMobileNumberSetting = set; }

    // "<CVUserLinkedState : buddyCount(..), userKey(..), isEmailIdSetting(YES|NO), ...>"
    std::string description() const;

  private:
    int32_t m_buddyCount = 0;
    std::string m_cn;
    bool m_isEmailIdSetting = false;
    bool m_isFacebookIdSetting = false;
    bool m_isMobileNumberSetting = false;
};
