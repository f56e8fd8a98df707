#include "tests/support/tables/MapFileWriter.h"

#include "tests/support/tables/TableFixtureFile.h"

#include <fstream>

namespace testsupport {

namespace {

void PutInt32(int32_t value, std::string* bytes)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes->push_back(static_cast<char>((bits >> shift) & 0xff));
}

} // namespace

MapObjectEntry MapFileWriter::StraightGround()
{
    MapObjectEntry entry;
    entry.x = 100;
    entry.y = 300;
    entry.w = 1000;
    entry.h = 50;
    entry.category = 1;
    entry.flags = {0, 1, 2};
    entry.layer = 1;
    return entry;
}

MapObjectEntry MapFileWriter::CurvedGround()
{
    MapObjectEntry entry = StraightGround();
    entry.x = 0;
    entry.y = 200;
    entry.w = 300;
    entry.h = 100;
    entry.curve = 1;
    const int32_t offsets[3][2] = {{100, 0}, {200, 100}, {300, 100}};
    for (int i = 0; i < 3; ++i) {
        entry.offsets[i][0] = offsets[i][0];
        entry.offsets[i][1] = offsets[i][1];
    }
    return entry;
}

MapObjectEntry MapFileWriter::PlayerBase(int32_t x)
{
    MapObjectEntry entry;
    entry.x = x;
    entry.y = 200;
    entry.w = 80;
    entry.h = 100;
    entry.category = 2;
    entry.baseKind = 1;
    entry.side = 0;
    entry.values = {7};
    entry.layer = kBaseLayer;
    return entry;
}

MapObjectEntry MapFileWriter::EnemyBase(int32_t x)
{
    MapObjectEntry entry = PlayerBase(x);
    entry.side = 1;
    return entry;
}

MapObjectEntry MapFileWriter::Decoration(int32_t spriteId)
{
    MapObjectEntry entry;
    entry.x = 400;
    entry.y = 100;
    entry.w = 64;
    entry.h = 64;
    entry.spriteId = spriteId;
    entry.decoration[0] = 1;
    entry.layer = 0;
    return entry;
}

MapFileWriter MapFileWriter::StandardMap()
{
    MapFileWriter writer;
    writer.Add(StraightGround()).Add(PlayerBase()).Add(EnemyBase()).Add(Decoration(999));
    return writer;
}

MapFileWriter& MapFileWriter::SetTitle(const std::string& title)
{
    m_title = title;
    return *this;
}

MapFileWriter& MapFileWriter::SetSize(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    return *this;
}

MapFileWriter& MapFileWriter::Add(const MapObjectEntry& entry)
{
    m_entries.push_back(entry);
    return *this;
}

void MapFileWriter::PutEntry(const MapObjectEntry& entry, std::string* bytes)
{
    for (int32_t value : {entry.x, entry.y, entry.w, entry.h, entry.category, entry.baseKind})
        PutInt32(value, bytes);
    if (entry.category == 0) {
        PutInt32(entry.spriteId, bytes);
        for (int32_t value : entry.decoration)
            PutInt32(value, bytes);
    }
    if (entry.category != 0 || entry.baseKind != 0)
        PutInt32(entry.side, bytes);
    if (entry.baseKind != 0) {
        PutInt32(static_cast<int32_t>(entry.values.size()), bytes);
        for (int32_t value : entry.values)
            PutInt32(value, bytes);
    }
    PutInt32(static_cast<int32_t>(entry.flags.size()), bytes);
    for (int32_t flag : entry.flags)
        PutInt32(flag, bytes);
    if (entry.category == 1) {
        PutInt32(entry.curve, bytes);
        if (entry.curve != 0) {
            for (const int32_t* offset : entry.offsets) {
                PutInt32(offset[0], bytes);
                PutInt32(offset[1], bytes);
            }
        }
    }
    PutInt32(entry.layer, bytes);
}

std::string MapFileWriter::Bytes() const
{
    std::string bytes;
    PutInt32(static_cast<int32_t>(m_title.size()), &bytes);
    bytes += m_title;
    PutInt32(m_width, &bytes);
    PutInt32(m_height, &bytes);
    PutInt32(m_declaredCount.value_or(static_cast<int32_t>(m_entries.size())), &bytes);
    for (const MapObjectEntry& entry : m_entries)
        PutEntry(entry, &bytes);
    if (m_truncateAt && *m_truncateAt < bytes.size())
        bytes.resize(*m_truncateAt);
    return bytes;
}

bool MapFileWriter::WriteInto(const std::string& saveFolder, const std::string& name, std::string* error) const
{
    const std::string folder = saveFolder + "/map";
    if (!TableFixtureFile::CreateFolder(folder, error))
        return false;
    std::ofstream file(folder + "/" + name, std::ios::binary | std::ios::trunc);
    const std::string bytes = Bytes();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        *error = "cannot write " + folder + "/" + name;
        return false;
    }
    return true;
}

} // namespace testsupport
