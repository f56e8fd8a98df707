#pragma once
// The purchase result reporter, as the purchase tests drive it.

#include "game/store/PurchaseResultReporter.h"

inline PurchaseResultReporter* Reporter()
{
    return PurchaseResultReporter::GetInstance();
}
