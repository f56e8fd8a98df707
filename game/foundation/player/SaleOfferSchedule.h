#pragma once
// When the limited sale offer opens next: wall-clock seconds and a plays counter.

#include <cstdint>

struct SaleOfferSchedule {
    double nextOfferTime = 0.0;
    int32_t playsCounter = 0;
};
