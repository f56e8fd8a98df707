#pragma once
// One link message to one friend: a copy of the receiver's user fields, the text, the
// execute-address parameters in the order added, the type registered with the Kakao
// facade and the time it was sent. Copies are deep.

#include "game/social/bridges/VtKakaoMessageParameter.h"
#include "game/social/bridges/VtKakaoUserInfo.h"

#include <memory>
#include <string>
#include <vector>

class VtKakaoMessage {
  public:
    VtKakaoMessage() = default;
    virtual ~VtKakaoMessage() = default;
    VtKakaoMessage(const VtKakaoMessage& other);
    VtKakaoMessage& operator=(const VtKakaoMessage& other);

    // Copies the user fields of a user or friend record.
    void Receiver_Set(const VtKakaoUserInfo& receiver);
    // Null before a receiver is set.
    const VtKakaoUserInfo* Receiver_Get() const { return m_receiver.get(); }
    // A null text keeps the one held.
    void TypeAndText_Set(int type, const char* text);
    int Type_Get() const { return m_type; }
    const char* Text_Get() const { return m_text.c_str(); }
    void Time_Set(double time) { m_time = time; }
    double Time_Get() const { return m_time; }

    void Parameter_Add(const char* key, const char* value);
    int ParameterCount_Get() const { return static_cast<int>(m_parameters.size()); }
    // Null outside 0..count-1.
    const VtKakaoMessageParameter* Parameter_Get(int index) const;

  private:
    std::unique_ptr<VtKakaoUserInfo> m_receiver;
    std::string m_text;
    std::vector<VtKakaoMessageParameter> m_parameters;
    double m_time = 0.0;
    int m_type = 0;
};
