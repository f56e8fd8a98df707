/*
 * Composes stage map files in memory from a title, a size and a list of records, and writes them
 * to disk. The static functions return ready-made records or whole maps, Add collects records in
 * file order, and Bytes serialises everything anew on each call. PutEntry decides from a record's
 * shape and category which fields are written, so a value set on a record of another sort is
 * silently left out. A declared count or a cut length changes the output and leaves the collected
 * records alone.
 */
#include "tests/support/tables/MapFileWriter.h"

#include "tests/support/tables/TableFixtureFile.h"

#include <fstream>
#include <utility>

namespace testsupport {

namespace {

void PutInt32(int32_t value, std::string* bytes)
{
    // Shifting an unsigned copy keeps negative values well defined. The low byte goes first on
    // every platform: 300 becomes 2c 01 00 00 and -1 becomes four ff bytes.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes->push_back(static_cast<char>((bits >> shift) & 0xff));
}

} // namespace

MapObjectEntry MapFileWriter::StraightGround()
{
    MapObjectEntry entry = GroundPiece(100, 300, 1000, 50);
    entry.tags = {0, 1, 2};
    entry.layer = 1;
    return entry;
}

MapObjectEntry MapFileWriter::GroundPiece(int32_t x, int32_t y, int32_t w, int32_t h)
{
    MapObjectEntry entry;
    entry.x = x;
    entry.y = y;
    entry.w = w;
    entry.h = h;
    entry.shape = 1;
    entry.tags = {0, 1};
    entry.layer = 3;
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
    // Three x, y pairs relative to the start of the piece; the last one equals w and h, so the
    // curve ends where the piece does.
    const int32_t offsets[3][2] = {{100, 0}, {200, 100}, {300, 100}};
    for (int i = 0; i < 3; ++i) {
        entry.offsets[i][0] = offsets[i][0];
        entry.offsets[i][1] = offsets[i][1];
    }
    return entry;
}

MapObjectEntry MapFileWriter::PointGround(int32_t x, int32_t y)
{
    return GroundPiece(x, y, 0, 0);
}

std::vector<MapObjectEntry> MapFileWriter::GroundOfPoints(int count, int32_t y)
{
    constexpr int32_t kSpacing = 70;
    std::vector<MapObjectEntry> pieces;
    // Each piece but the last gives one point and the last gives two, so count - 2 points precede
    // it: a count of 4 gives points at 0 and 70 and the wide piece at 140. A count of 2 skips the
    // loop.
    for (int k = 0; k + 2 < count; ++k)
        pieces.push_back(PointGround(kSpacing * k, y));
    // 100 points 0.65 px apart: the first and the last (64.35 px on) pass the thinning.
    pieces.push_back(GroundPiece(kSpacing * (count - 2), y, 65, 0));
    return pieces;
}

std::vector<MapObjectEntry> MapFileWriter::RightToLeftGround(int32_t y)
{
    return {GroundPiece(600, y, 600, 0), GroundPiece(0, y, 600, 0)};
}

MapObjectEntry MapFileWriter::PlayerBase(int32_t x, int32_t y)
{
    MapObjectEntry entry;
    entry.x = x;
    entry.y = y;
    entry.w = 80;
    entry.h = 100;
    // Shape 2 makes PutEntry leave out both the sprite fields and the curve, while category 1
    // makes it write the values.
    entry.shape = 2;
    entry.category = 1;
    entry.subtype = 0;
    entry.values = {7};
    entry.layer = kBaseLayer;
    return entry;
}

MapObjectEntry MapFileWriter::EnemyBase(int32_t x, int32_t y)
{
    MapObjectEntry entry = PlayerBase(x, y);
    entry.subtype = 1;
    return entry;
}

MapObjectEntry MapFileWriter::Water(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Starting from GroundPiece brings shape 1 and layer 3; the tags alone set water apart from
    // ground.
    MapObjectEntry entry = GroundPiece(x, y, w, h);
    entry.tags = {kWaterTag};
    return entry;
}

MapObjectEntry MapFileWriter::ExtraWall(int32_t x, int32_t y, int32_t w, int32_t h)
{
    MapObjectEntry entry = Water(x, y, w, h);
    entry.tags = {0};
    return entry;
}

MapObjectEntry MapFileWriter::GameObject(int32_t subtype, int32_t sheet, int32_t x, int32_t y,
                                         std::vector<int32_t> values)
{
    MapObjectEntry entry;
    entry.x = x;
    entry.y = y;
    entry.w = 40;
    entry.h = 40;
    entry.category = 1;
    entry.sheet = sheet;
    entry.subtype = subtype;
    entry.values = std::move(values);
    entry.layer = 3;
    return entry;
}

MapObjectEntry MapFileWriter::Scenery(int32_t layer, int32_t sheet, int32_t symbol, int32_t x, int32_t y)
{
    MapObjectEntry entry;
    entry.x = x;
    entry.y = y;
    entry.w = 64;
    entry.h = 64;
    entry.sheet = sheet;
    entry.symbol = symbol;
    entry.layer = layer;
    return entry;
}

MapObjectEntry MapFileWriter::Decoration(int32_t sheet)
{
    return Scenery(0, sheet, 1, 400, 100);
}

MapFileWriter MapFileWriter::StandardMap()
{
    MapFileWriter writer;
    writer.Add(StraightGround()).Add(PlayerBase()).Add(EnemyBase()).Add(Decoration(999));
    return writer;
}

MapFileWriter MapFileWriter::BattleMap(int32_t width, int32_t enemyBaseInset)
{
    MapFileWriter writer;
    writer.SetSize(width, 480);
    // The ground lies 20 below the y of the bases and has no height. With the defaults the enemy
    // base stands at 1200 - 150 = 1050.
    writer.Add(GroundPiece(0, 400, width, 0)).Add(PlayerBase(150, 380)).Add(EnemyBase(width - enemyBaseInset, 380));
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

MapFileWriter& MapFileWriter::Add(const std::vector<MapObjectEntry>& entries)
{
    m_entries.insert(m_entries.end(), entries.begin(), entries.end());
    return *this;
}

MapObjectEntry MapFileWriter::StageMarker(int32_t slot, int32_t x, int32_t y)
{
    MapObjectEntry entry;
    entry.x = x;
    entry.y = y;
    entry.category = 1;
    entry.subtype = 2;
    entry.values = {slot};
    return entry;
}

MapFileWriter MapFileWriter::WorldMap()
{
    MapFileWriter map;
    map.SetTitle("world").SetSize(700, 400);
    // Slot 13 lands at x 60 + 3 * 60 = 240 and y 100 + 150 = 250.
    for (int slot = 0; slot < 20; ++slot)
        map.Add(StageMarker(slot, WorldMarkerX(slot), WorldMarkerY(slot)));
    return map;
}

std::string MapFileWriter::WorldMapName(int world)
{
    return "rx_world_worldmap_new_" + std::to_string(world) + ".dat";
}

// Writes fields by condition, with no marker for those left out, so a reader has to take the same
// branches in the same order or it loses its place. Untagged sprite scenery takes 12 numbers, or
// 48 bytes; CurvedGround takes 19, or 76.
void MapFileWriter::PutEntry(const MapObjectEntry& entry, std::string* bytes)
{
    for (int32_t value : {entry.x, entry.y, entry.w, entry.h, entry.shape, entry.category})
        PutInt32(value, bytes);
    if (entry.shape == 0) {
        for (int32_t value : {entry.sheet, entry.symbol, entry.spare, entry.flip})
            PutInt32(value, bytes);
    }
    if (entry.shape != 0 || entry.category != 0)
        PutInt32(entry.subtype, bytes);
    if (entry.category != 0) {
        // The length precedes the values, so an empty list still takes four bytes; the tags below
        // work the same way.
        PutInt32(static_cast<int32_t>(entry.values.size()), bytes);
        for (int32_t value : entry.values)
            PutInt32(value, bytes);
    }
    PutInt32(static_cast<int32_t>(entry.tags.size()), bytes);
    for (int32_t tag : entry.tags)
        PutInt32(tag, bytes);
    if (entry.shape == 1) {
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
    // A declared count replaces just this number; the records that follow stay the same.
    PutInt32(m_declaredCount.value_or(static_cast<int32_t>(m_entries.size())), &bytes);
    for (const MapObjectEntry& entry : m_entries)
        PutEntry(entry, &bytes);
    // Cutting comes last, on the complete bytes. The size check matters because resize would pad
    // with zeros if the length lay beyond the end.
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
    // A stream that failed to open ignores the write and stays in the failed state, so a failed
    // open is reported here too.
    if (!file) {
        *error = "cannot write " + folder + "/" + name;
        return false;
    }
    return true;
}

} // namespace testsupport
