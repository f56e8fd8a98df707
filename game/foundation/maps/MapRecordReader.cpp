/*
 * Turns a block of bytes into a map's title, size and objects in one forward pass over a stream.
 * Read drives the pass and hands each object to a Cursor, whose helpers check that enough bytes
 * are left and then take integers in file order, so the order of the calls is the file layout. A
 * failing helper stores its reason and returns false, and Read stops there.
 */
#include "game/foundation/maps/MapRecordReader.h"

#include "engine/platform/files/DataStream.h"
#include "game/foundation/maps/StageMapData.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kIntBytes = 4;
// The smallest record is nine integers: six of placement, then the subtype, a tag count of 0 and
// the layer, for scenery whose shape is neither sprite nor line. A larger value here could refuse
// a map made of such records.
constexpr int kMinimumObjectBytes = 36;

// The stream and the reason of the first failure.
struct Cursor {
    DataStream stream;
    std::string* reason;

    // Returns false so that a failed check can be returned in one expression. Text beyond 127
    // characters is cut.
    bool Fail(const char* format, ...)
    {
        char text[128];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        *reason = text;
        return false;
    }

    // The next `count` integers must be in the file.
    bool HasInts(int count, const char* what)
    {
        return stream.GetRemaining() >= count * kIntBytes || Fail("map file ends inside the %s", what);
    }

    // A count read from the map must fit the bytes left, `unit` bytes per element.
    bool ReadCount(int unit, const char* what, int32_t* count)
    {
        if (!HasInts(1, what))
            return false;
        *count = stream.GetInt();
        // Dividing the bytes left avoids the overflow that count times unit could cause. With 100
        // bytes left and 36 per object, a count of 2 passes and 3 is refused.
        if (*count < 0 || *count > stream.GetRemaining() / unit)
            return Fail("bad %s count %d", what, *count);
        return true;
    }

    // A coordinate read from the map must lie within the map range.
    bool CheckCoordinate(int32_t value, const char* what)
    {
        // The limits themselves pass, and so do negative values, widths and heights included.
        if (value < -StageMapData::kMaximumCoordinate || value > StageMapData::kMaximumCoordinate)
            return Fail("bad %s %d", what, value);
        return true;
    }

    bool ReadPlacement(MapObject* object)
    {
        if (!HasInts(6, "record"))
            return false;
        object->x = stream.GetInt();
        object->y = stream.GetInt();
        object->w = stream.GetInt();
        object->h = stream.GetInt();
        object->shape = stream.GetInt();
        object->category = stream.GetInt();
        return CheckCoordinate(object->x, "x") && CheckCoordinate(object->y, "y") &&
               CheckCoordinate(object->w, "width") && CheckCoordinate(object->h, "height");
    }

    bool ReadSprite(MapObject* object)
    {
        if (!HasInts(4, "sprite fields"))
            return false;
        object->sheet = stream.GetInt();
        object->symbol = stream.GetInt();
        object->spare = stream.GetInt();
        object->flip = stream.GetInt();
        return true;
    }

    bool ReadInts(const char* what, std::vector<int32_t>* values)
    {
        int32_t count = 0;
        if (!ReadCount(kIntBytes, what, &count))
            return false;
        // ReadCount has already matched the count to 4 bytes per value, so the loop needs no check
        // per element.
        values->reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            values->push_back(stream.GetInt());
        return true;
    }

    // Each value v sets bit (v & 0xFF) of the tag mask; bits of 32 and above set nothing.
    bool ReadTags(MapObject* object)
    {
        std::vector<int32_t> tags;
        if (!ReadInts("flag", &tags))
            return false;
        for (int32_t tag : tags) {
            // For example, 0x101 sets bit 1, while -1 becomes 255 and is skipped.
            const int bit = tag & 0xff;
            if (bit < 32)
                object->tags |= static_cast<int32_t>(1u << bit);
        }
        return true;
    }

    bool ReadCurve(MapObject* object)
    {
        if (!HasInts(1, "curve flag"))
            return false;
        object->curve = stream.GetInt();
        // Without a curve the file holds no offsets, and the object's stay 0.
        if (object->curve == 0)
            return true;
        if (!HasInts(6, "curve"))
            return false;
        for (int32_t* offset : object->offsets) {
            offset[0] = stream.GetInt();
            offset[1] = stream.GetInt();
            if (!CheckCoordinate(offset[0], "curve offset") || !CheckCoordinate(offset[1], "curve offset"))
                return false;
        }
        return true;
    }

    // Shape and category decide which fields follow, so the placement must be read first. A
    // scenery sprite has neither subtype nor values: 6 + 4 integers, the tag count and the layer
    // make 48 bytes plus its tags.
    bool ReadObject(MapObject* object)
    {
        if (!ReadPlacement(object))
            return false;
        if (object->shape == MapObject::kSpriteShape && !ReadSprite(object))
            return false;
        if (object->shape != MapObject::kSpriteShape || object->category != MapObject::kScenery) {
            if (!HasInts(1, "subtype"))
                return false;
            object->subtype = stream.GetInt();
        }
        if (object->category != MapObject::kScenery && !ReadInts("value", &object->values))
            return false;
        if (!ReadTags(object))
            return false;
        if (object->shape == MapObject::kLineShape && !ReadCurve(object))
            return false;
        if (!HasInts(1, "layer"))
            return false;
        object->layer = stream.GetInt();
        return true;
    }
};

} // namespace

// On failure the title and size may already be filled in; on success the reason is left as it was.
bool MapRecordReader::Read(const void* bytes, int length, StageMapFile* file, std::string* reason)
{
    *file = StageMapFile{};
    Cursor cursor{DataStream(bytes, length), reason};
    int32_t titleLength = 0;
    if (!cursor.ReadCount(1, "title", &titleLength))
        return false;
    cursor.stream.GetString(&file->title, titleLength);
    if (!cursor.HasInts(2, "header"))
        return false;
    file->width = cursor.stream.GetInt();
    file->height = cursor.stream.GetInt();
    if (!cursor.CheckCoordinate(file->width, "map width") || !cursor.CheckCoordinate(file->height, "map height"))
        return false;
    int32_t objectCount = 0;
    if (!cursor.ReadCount(kMinimumObjectBytes, "object", &objectCount))
        return false;
    // The count check bounds this allocation by the file's length. The objects must start out
    // fresh, because fields that a record lacks are not written.
    file->objects.assign(static_cast<size_t>(objectCount), MapObject{});
    for (MapObject& object : file->objects) {
        if (!cursor.ReadObject(&object)) {
            file->objects.clear();
            return false;
        }
    }
    return true;
}
