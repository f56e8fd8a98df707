/*
 * Drops control bytes from a guest's name before cutting it, so that the byte limit counts what is
 * kept.
 */
#include "tools/local_world/scripts/GuestName.h"

namespace localworld {
namespace {

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

std::string GuestName::FromClient(const std::string& sent)
{
    std::string name;
    for (char c : sent) {
        if (!IsControl(static_cast<unsigned char>(c)))
            name += c;
    }
    if (name.size() > kMaxBytes) {
        size_t cut = kMaxBytes;
        // name[cut] is the first byte dropped: for a three-byte letter starting at 60, cut goes
        // 62, 61, 60 and the whole letter goes.
        while (cut > 0 && IsContinuation(static_cast<unsigned char>(name[cut])))
            --cut;
        name.resize(cut);
    }
    return name.find_first_not_of(' ') == std::string::npos ? std::string() : name;
}

} // namespace localworld
