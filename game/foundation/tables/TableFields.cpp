/*
 * Turns raw table fields into the values that records hold: scaled integers become floats and
 * texts become zero-terminated character members. Text is first read from the source at the
 * field's own width and only then fitted to the member, so the two widths may differ.
 */
#include "game/foundation/tables/TableFields.h"

#include "game/foundation/tables/TableFieldSource.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

float TableFields::ReadInt32Thousandths(TableFieldSource& source)
{
    return Thousandths(source.ReadInt32());
}

float TableFields::ReadUInt16Thousandths(TableFieldSource& source)
{
    return Thousandths(source.ReadUInt16());
}

void TableFields::CopyText(char* destination, size_t width, const std::string& text)
{
    std::memset(destination, 0, width);
    if (width < 2)
        return;
    // A 32-byte member takes at most 30 bytes. The early return above keeps width - 2 from
    // wrapping round to a huge size.
    std::memcpy(destination, text.data(), std::min(text.size(), width - 2));
}

void TableFields::ReadText(TableFieldSource& source, int fieldWidth, char* destination, size_t memberWidth)
{
    std::string text;
    source.ReadText(fieldWidth, &text);
    CopyText(destination, memberWidth, text);
}

uint32_t TableFields::LoadUInt32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool TableFields::ReadFile(const std::string& path, std::string* bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[4096];
    size_t got;
    // Chunks are appended, so whatever the caller's string already holds stays in front.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->append(buffer, got);
    std::fclose(file);
    return true;
}
