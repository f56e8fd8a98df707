/*
 * Splits off one number per call: "2.24.3" gives 2 and "24.3", then 24 and "3", then 3 and null.
 * An empty piece before a dot stores 0, unlike an empty last piece.
 */
#include "game/foundation/text/ParseDottedInt.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kLongestPiece = 254;

int PieceValue(const char* begin, size_t length)
{
    return std::atoi(std::string(begin, length < kLongestPiece ? length : kLongestPiece).c_str());
}

} // namespace

const char* ParseDottedInt(const char* text, int* value)
{
    if (!text)
        return nullptr;
    const char* dot = std::strchr(text, '.');
    if (dot) {
        *value = PieceValue(text, static_cast<size_t>(dot - text));
        return dot + 1;
    }
    if (*text)
        *value = PieceValue(text, std::strlen(text));
    return nullptr;
}
