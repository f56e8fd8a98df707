/*
 * Serialises entries into one byte string with little-endian numbers: a 4-byte count, then a
 * 2-byte name length, the name, a 4-byte data size and the data. Both public encoders share Build
 * and differ in the `extra` they pass.
 */
#include "tests/support/sprites/SpritePackWriter.h"

#include <cstdint>

namespace testsupport {

namespace {

void AppendLe(std::string* out, uint32_t value, int bytes)
{
    // Lowest byte first: 258 in four bytes is 02 01 00 00.
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string Build(const std::vector<SpritePackWriter::Entry>& entries, int extra)
{
    std::string out;
    AppendLe(&out, static_cast<uint32_t>(entries.size()), 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool last = i + 1 == entries.size();
        AppendLe(&out, static_cast<uint32_t>(entries[i].first.size()), 2);
        out += entries[i].first;
        // Only the stated size grows; no bytes are added, so a reader that believes it runs past
        // the end. With no entries, `extra` has no effect.
        AppendLe(&out, static_cast<uint32_t>(entries[i].second.size() + (last ? extra : 0)), 4);
        out += entries[i].second;
    }
    return out;
}

} // namespace

std::string SpritePackWriter::Encode(const std::vector<Entry>& entries)
{
    return Build(entries, 0);
}

std::string SpritePackWriter::EncodeOverlong(const std::vector<Entry>& entries, int extra)
{
    return Build(entries, extra);
}

} // namespace testsupport
