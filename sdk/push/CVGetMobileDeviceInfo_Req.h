#pragma once
// The push-setting query: the service code and the enciphered device key, sent as the
// query of the request. The message id names the request kind and is not sent. A plain
// value; a default-made query has empty texts.

#include <string>

class CVGetMobileDeviceInfo_Req {
  public:
    static constexpr const char* kMsgId = "QSP2::MS::UpdateMobileDeviceInfo_Req";

    static CVGetMobileDeviceInfo_Req init();
    static CVGetMobileDeviceInfo_Req initWithData_deviceKey(const std::string& serviceCode,
                                                            const std::string& deviceKey);
    static std::string getMsgId();

    const std::string& msgid() const { return m_msgid; }
    const std::string& deviceKey() const { return m_deviceKey; }
    const std::string& serviceCode() const { return m_serviceCode; }

  private:
    std::string m_msgid = kMsgId;
    std::string m_deviceKey;
    std::string m_serviceCode;
};
