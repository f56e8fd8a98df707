#pragma once
// What CVManager's body files share: the class name its debug lines carry and the test of a reply.

#include "sdk/session/CVManager.h"

constexpr const char* kCVManagerClassName = "CVManager";

inline bool Succeeded(const CVManager::ResultPtr& result)
{
    return result && result->isSuccess();
}
