/*
 * Copies and fills a link message. Both copy operations duplicate the receiver by hand because a
 * unique_ptr cannot be copied, so a new member has to be added to each of them.
 */
#include "game/social/bridges/VtKakaoMessage.h"

VtKakaoMessage::VtKakaoMessage(const VtKakaoMessage& other)
    : m_receiver(other.m_receiver ? std::make_unique<VtKakaoUserInfo>(*other.m_receiver) : nullptr),
      m_text(other.m_text), m_parameters(other.m_parameters), m_time(other.m_time), m_type(other.m_type)
{
}

VtKakaoMessage& VtKakaoMessage::operator=(const VtKakaoMessage& other)
{
    if (this != &other) {
        m_receiver = other.m_receiver ? std::make_unique<VtKakaoUserInfo>(*other.m_receiver) : nullptr;
        m_text = other.m_text;
        m_parameters = other.m_parameters;
        m_time = other.m_time;
        m_type = other.m_type;
    }
    return *this;
}

void VtKakaoMessage::Receiver_Set(const VtKakaoUserInfo& receiver)
{
    // Takes only the VtKakaoUserInfo part; from a VtKakaoFriendInfo the friend nickname and the
    // device flag are left behind.
    m_receiver = std::make_unique<VtKakaoUserInfo>(receiver);
}

void VtKakaoMessage::TypeAndText_Set(int type, const char* text)
{
    m_type = type;
    if (text)
        m_text = text;
}

void VtKakaoMessage::Parameter_Add(const char* key, const char* value)
{
    m_parameters.push_back({key ? key : "", value ? value : ""});
}

const VtKakaoMessageParameter* VtKakaoMessage::Parameter_Get(int index) const
{
    // Points into the vector, so a later Parameter_Add can invalidate it.
    return index >= 0 && index < ParameterCount_Get() ? &m_parameters[index] : nullptr;
}
