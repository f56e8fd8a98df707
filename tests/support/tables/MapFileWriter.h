#pragma once
// Writes stage map files for tests, tools and benchmarks: a title, the map size and the
// object entries, each field present under the same conditions the map reader applies.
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
    int32_t category = 0;
    int32_t baseKind = 0;
    int32_t spriteId = 0;
    int32_t decoration[3] = {};
    int32_t side = 0;
    std::vector<int32_t> values;
    std::vector<int32_t> flags;
    int32_t curve = 0;
    int32_t offsets[3][2] = {};
    int32_t layer = 0;
};

class MapFileWriter {
  public:
    static constexpr int kBaseLayer = 3;

    // A straight ground piece at (100, 300), 1000 x 50, with flags 0, 1 and 2.
    static MapObjectEntry StraightGround();
    // A curved ground piece at (0, 200) ending 300 px right and 100 px lower.
    static MapObjectEntry CurvedGround();
    static MapObjectEntry PlayerBase(int32_t x = 50);
    static MapObjectEntry EnemyBase(int32_t x = 1000);
    static MapObjectEntry Decoration(int32_t spriteId);
    // A ground piece, both bases and one decoration.
    static MapFileWriter StandardMap();

    MapFileWriter& SetTitle(const std::string& title);
    MapFileWriter& SetSize(int32_t width, int32_t height);
    MapFileWriter& Add(const MapObjectEntry& entry);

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
