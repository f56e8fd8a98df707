#pragma once
// The body of a device registration: {"pushInformation": the record's JSON object}. The
// message id names the request kind and is not sent. A plain value.

#include "sdk/push/CVPushInfo.h"

#include <optional>
#include <string>

class CVUpdatePushInfo_Req {
  public:
    static constexpr const char* kMsgId = "QSP2::MS::UpdatePushInfo_Req";

    // A record with every field unset.
    static CVUpdatePushInfo_Req init();
    static CVUpdatePushInfo_Req initWithData(const CVPushInfo& pushInfo);
    static std::string getMsgId();

    // The registration body as compact JSON.
    std::optional<std::string> getJsonString() const;
    const std::string& msgid() const { return m_msgid; }
    const CVPushInfo& pushInfo() const { return m_pushInfo; }

  private:
    std::string m_msgid = kMsgId;
    CVPushInfo m_pushInfo;
};
