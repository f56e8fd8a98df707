#pragma once
// What CVManager and its area classes share: the class name their debug lines carry, the
// test of a reply and the channel codes.

#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"

constexpr const char* kCVManagerClassName = "CVManager";

inline bool Succeeded(const CVManager::ResultPtr& result)
{
    return result && result->isSuccess();
}

// "kakao" or "2".
inline bool IsKakaoCode(const CVManager::Text& code)
{
    return code == std::optional<std::string>("kakao") || code == std::optional<std::string>("2");
}

// "corvanes" or "0".
inline bool IsPublisherCode(const CVManager::Text& code)
{
    return code == std::optional<std::string>("corvanes") || code == std::optional<std::string>("0");
}
