/*
 * Turns a jsoncpp value into a plain number or decimal text, or into nothing when that cannot be
 * done. The type is tested before any conversion, so jsoncpp is asked only for conversions that
 * the stored value can stand. Integers go straight to a range check, while reals are first
 * truncated and proved to fit 64 bits. Out-of-range numbers end in one shared refusal that logs
 * the name.
 */
#include "port/core/JsonNumber.h"

#include "port/core/PlatformLog.h"

#include <cmath>

namespace port {
namespace {

// 2^63: the first double above every int64.
constexpr double kInt64Bound = 9223372036854775808.0;

std::optional<int64_t> Refuse(const char* name)
{
    PlatformLog::Write((std::string("JsonNumber : [") + (name ? name : "?") + "] is out of range").c_str());
    return std::nullopt;
}

std::optional<int64_t> InRange(int64_t number, const char* name, int64_t lowest, int64_t highest)
{
    if (number < lowest || number > highest)
        return Refuse(name);
    return number;
}

// The cast is undefined for a real outside int64, so the 64-bit test must come before it and
// before the caller's own range. For example, -3.9 becomes -3 and is then checked against lowest
// and highest.
std::optional<int64_t> FromReal(double real, const char* name, int64_t lowest, int64_t highest)
{
    const double whole = std::trunc(real);
    // Written as a negated "in range" because NaN fails both comparisons and so is refused too.
    // The upper bound is exclusive: 2^63 does not fit, while -2^63 does.
    if (!(whole >= -kInt64Bound && whole < kInt64Bound))
        return Refuse(name);
    return InRange(static_cast<int64_t>(whole), name, lowest, highest);
}

// A whole real within 64 bits, signed or unsigned, in decimal.
std::optional<std::string> WholeRealText(double real)
{
    // NaN differs from itself and so fails the first test; the infinities fail the second.
    if (std::trunc(real) != real || !(real >= -kInt64Bound && real < 2 * kInt64Bound))
        return std::nullopt;
    if (real < kInt64Bound)
        return std::to_string(static_cast<int64_t>(real));
    return std::to_string(static_cast<uint64_t>(real));
}

} // namespace

std::optional<int64_t> JsonNumber::Integer(const Json::Value& value, const char* name, int64_t lowest, int64_t highest)
{
    switch (value.type()) {
    case Json::intValue:
        return InRange(value.asLargestInt(), name, lowest, highest);
    case Json::uintValue:
        // Stops unsigned values above the int64 maximum, for which asLargestInt would throw.
        if (!value.isInt64())
            return Refuse(name);
        return InRange(value.asLargestInt(), name, lowest, highest);
    case Json::realValue:
        return FromReal(value.asDouble(), name, lowest, highest);
    default:
        return std::nullopt;
    }
}

std::optional<int64_t> JsonNumber::WholeInteger(const Json::Value& value, const char* name, int64_t lowest,
                                                int64_t highest)
{
    if (value.type() == Json::realValue) {
        const double real = value.asDouble();
        // NaN and the infinities are let through to Integer, which refuses them with a log line;
        // 2.5 stops here without one.
        if (std::isfinite(real) && std::trunc(real) != real)
            return std::nullopt;
    }
    return Integer(value, name, lowest, highest);
}

std::optional<int32_t> JsonNumber::Int32(const Json::Value& value, const char* name)
{
    const std::optional<int64_t> number =
        Integer(value, name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!number)
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

std::optional<double> JsonNumber::Real(const Json::Value& value)
{
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        break;
    default:
        return std::nullopt;
    }
    return value.asDouble();
}

std::optional<std::string> JsonNumber::IntegerText(const Json::Value& value)
{
    switch (value.type()) {
    case Json::intValue:
        return std::to_string(value.asLargestInt());
    case Json::uintValue:
        return std::to_string(value.asLargestUInt());
    case Json::realValue:
        return WholeRealText(value.asDouble());
    default:
        return std::nullopt;
    }
}

} // namespace port
