#pragma once
// The stat side shared by every battle unit. Without a stat block the hit points read 0
// and the maximum 1, so the maximum is always a safe divisor.

#include <cstdint>

class Property {
  public:
    virtual ~Property() = default;

    virtual int32_t GetHp() const { return 0; }
    virtual int32_t GetMaxHp() const { return 1; }
};
