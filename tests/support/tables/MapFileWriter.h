#pragma once
// Writes stage map files for tests, tools and benchmarks: a title, the map size and the
// records, each field present under the same conditions the map reader applies.
// Named shapes cover the usual pieces; corruption options change exactly what they name.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct MapObjectEntry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    // 0 sprite object, 1 line shape.
    int32_t shape = 0;
    // 0 scenery, 1 game object.
    int32_t category = 0;
    int32_t sheet = 0;
    int32_t symbol = 0;
    int32_t spare = 0;
    int32_t flip = 0;
    int32_t subtype = 0;
    std::vector<int32_t> values;
    std::vector<int32_t> tags;
    int32_t curve = 0;
    int32_t offsets[3][2] = {};
    int32_t layer = 0;
};

class MapFileWriter {
  public:
    static constexpr int kBaseLayer = 3;
    static constexpr int kWaterTag = 3;

    // A straight ground piece at (100, 300), 1000 x 50, with tags 0, 1 and 2, in layer 1.
    static MapObjectEntry StraightGround();
    // A straight ground piece from (x, y), w wide and h down, tags 0 and 1, in layer 3.
    static MapObjectEntry GroundPiece(int32_t x, int32_t y, int32_t w, int32_t h);
    // A curved ground piece at (0, 200) ending 300 px right and 100 px lower.
    static MapObjectEntry CurvedGround();
    // A ground piece without extent: one point amid others; as the last piece, its first
    // and last points coincide.
    static MapObjectEntry PointGround(int32_t x, int32_t y);
    // Ground pieces that thin to exactly `count` (2 or more) points at y: x = 0, 70, ...,
    // 70 (count - 2), and the last 64.35 px beyond.
    static std::vector<MapObjectEntry> GroundOfPoints(int count, int32_t y);
    // Two pieces, the right one listed first: 600-1200 then 0-600, at y.
    static std::vector<MapObjectEntry> RightToLeftGround(int32_t y);
    static MapObjectEntry PlayerBase(int32_t x = 50, int32_t y = 200);
    static MapObjectEntry EnemyBase(int32_t x = 1000, int32_t y = 200);
    // A water area: a line-shaped scenery record in layer 3 tagged 3 alone.
    static MapObjectEntry Water(int32_t x, int32_t y, int32_t w, int32_t h);
    // An extra wall from (x, y) to (x + w, y + h): layer 3, tagged 0 alone.
    static MapObjectEntry ExtraWall(int32_t x, int32_t y, int32_t w, int32_t h);
    // A game object of that subtype (a sprite record of `sheet` in layer 3) with its values.
    static MapObjectEntry GameObject(int32_t subtype, int32_t sheet, int32_t x, int32_t y, std::vector<int32_t> values);
    // Scenery showing `symbol` of `sheet`: the backdrop in layer 0, decorations in 1 and 2.
    static MapObjectEntry Scenery(int32_t layer, int32_t sheet, int32_t symbol, int32_t x, int32_t y);
    // A backdrop record of `sheet` in layer 0: symbol 1, 64 x 64 at (400, 100).
    static MapObjectEntry Decoration(int32_t sheet);
    // A world-map stage marker: a sprite record without a sprite set, of a non-zero kind,
    // whose first value is the stage slot.
    static MapObjectEntry StageMarker(int32_t slot, int32_t x, int32_t y);
    // A 700 x 400 world map with the markers of slots 0-19 in two rows of ten: slot s at
    // (60 + 60 (s mod 10), 100 + 150 (s / 10)).
    static MapFileWriter WorldMap();
    static int32_t WorldMarkerX(int slot) { return 60 + (slot % 10) * 60; }
    static int32_t WorldMarkerY(int slot) { return 100 + (slot / 10) * 150; }
    // "rx_world_worldmap_new_<world>.dat", the world map's file below "map/".
    static std::string WorldMapName(int world);
    // A ground piece, both bases and one decoration.
    static MapFileWriter StandardMap();
    // width x 480: flat ground at y 400 from x 0 to width, the player base at x 150 and the
    // enemy base `enemyBaseInset` from the right end, both at y 380.
    static MapFileWriter BattleMap(int32_t width = 1200, int32_t enemyBaseInset = 150);

    MapFileWriter& SetTitle(const std::string& title);
    MapFileWriter& SetSize(int32_t width, int32_t height);
    MapFileWriter& Add(const MapObjectEntry& entry);
    MapFileWriter& Add(const std::vector<MapObjectEntry>& entries);

    void SetDeclaredCount(int32_t count) { m_declaredCount = count; }
    void TruncateAt(size_t length) { m_truncateAt = length; }

    std::string Bytes() const;
    // Writes save folder + "/map/" + name, creating folders 0700.
    bool WriteInto(const std::string& saveFolder, const std::string& name, std::string* error) const;

  private:
    static void PutEntry(const MapObjectEntry& entry, std::string* bytes);

    std::string m_title = "map";
    int32_t m_width = 2000;
    int32_t m_height = 480;
    std::vector<MapObjectEntry> m_entries;
    std::optional<int32_t> m_declaredCount;
    std::optional<size_t> m_truncateAt;
};

} // namespace testsupport
