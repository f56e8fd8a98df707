// The one reader of map files: records in file order and the thinned ground line, for the
// stage being built and for the terrain's reloads alike. Every read is checked against the
// bytes left, so a damaged file fails with one log line and reads nothing past its end.
#include "game/foundation/tables/StageMapData.h"

#include "engine/platform/files/DataStream.h"
#include "engine/platform/system/VtDebug.h"

namespace {

constexpr int kIntBytes = 4;
// The shortest object is scenery of a shape other than sprite or line: six placement integers, a
// subtype, an empty flag count and a layer, nine integers of 4 bytes.
constexpr int kMinimumObjectBytes = 36;
constexpr int kPointsPerPiece = 100;
constexpr int kThinningDistance = 64;
constexpr int kLeastGroundPoints = 2;

// The next `count` integers must be in the file.
bool HasInts(const DataStream& stream, int count, const char* what)
{
    if (stream.GetRemaining() >= count * kIntBytes)
        return true;
    VtDebug_Log("StageMapData : map file ends inside the %s", what);
    return false;
}

// A count read from the map must fit the bytes left, `unit` bytes per element.
bool ReadCount(DataStream& stream, int unit, const char* what, int32_t* count)
{
    if (!HasInts(stream, 1, what))
        return false;
    *count = stream.GetInt();
    // Dividing the bytes left avoids the overflow that multiplying an unchecked count could cause.
    // With 100 bytes left and 36 per object, at most 2 objects pass.
    if (*count < 0 || *count > stream.GetRemaining() / unit) {
        VtDebug_Log("StageMapData : bad %s count %d", what, *count);
        return false;
    }
    return true;
}

// A coordinate read from the map must lie within the map range.
bool CheckCoordinate(int32_t value, const char* what)
{
    if (value < -StageMapData::kMaximumCoordinate || value > StageMapData::kMaximumCoordinate) {
        VtDebug_Log("StageMapData : bad %s %d", what, value);
        return false;
    }
    return true;
}

// Reads the six integers that open every object. Shape and category are taken without a range
// check; they decide in ReadObject which optional parts follow. The limits on position and size
// keep the later ground arithmetic within bounds.
bool ReadPlacement(DataStream& stream, MapObject* object)
{
    if (!HasInts(stream, 6, "record"))
        return false;
    object->x = stream.GetInt();
    object->y = stream.GetInt();
    object->w = stream.GetInt();
    object->h = stream.GetInt();
    object->shape = stream.GetInt();
    object->category = stream.GetInt();
    return CheckCoordinate(object->x, "x") && CheckCoordinate(object->y, "y") && CheckCoordinate(object->w, "width") &&
           CheckCoordinate(object->h, "height");
}

bool ReadSprite(DataStream& stream, MapObject* object)
{
    if (!HasInts(stream, 4, "sprite fields"))
        return false;
    object->sheet = stream.GetInt();
    object->symbol = stream.GetInt();
    object->spare = stream.GetInt();
    object->flip = stream.GetInt();
    return true;
}

// Reads a count and that many integers. ReadCount has already matched the count to the bytes left,
// so the reserve is bounded by the file size and the loop needs no check of its own. A count of 0
// is valid and leaves the list empty.
bool ReadInts(DataStream& stream, const char* what, std::vector<int32_t>* values)
{
    int32_t count = 0;
    if (!ReadCount(stream, kIntBytes, what, &count))
        return false;
    values->reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        values->push_back(stream.GetInt());
    return true;
}

bool ReadTags(DataStream& stream, MapObject* object)
{
    std::vector<int32_t> tags;
    if (!ReadInts(stream, "flag", &tags))
        return false;
    for (int32_t tag : tags) {
        // Only the low byte of a tag names a bit, so 0x102 sets bit 2, the mask value 4. Numbers
        // from 32 up are ignored because the mask has no room for them, and shifting that far
        // would be undefined.
        const int bit = tag & 0xff;
        if (bit < 32)
            object->tags |= static_cast<int32_t>(1u << bit);
    }
    return true;
}

// A zero flag ends the curve part at once and leaves the offsets at 0. Any other value is followed
// by three x and y pairs: two control points and the end point.
bool ReadCurve(DataStream& stream, MapObject* object)
{
    if (!HasInts(stream, 1, "curve flag"))
        return false;
    object->curve = stream.GetInt();
    if (object->curve == 0)
        return true;
    if (!HasInts(stream, 6, "curve"))
        return false;
    for (int32_t* offset : object->offsets) {
        offset[0] = stream.GetInt();
        offset[1] = stream.GetInt();
        if (!CheckCoordinate(offset[0], "curve offset") || !CheckCoordinate(offset[1], "curve offset"))
            return false;
    }
    return true;
}

// Reads one object, whose length depends on its shape and category. The steps follow the file
// layout, so leaving one out or swapping two would make every later field, and every later object,
// start at the wrong byte. The first failing step ends the whole read.
bool ReadObject(DataStream& stream, MapObject* object)
{
    if (!ReadPlacement(stream, object))
        return false;
    if (object->shape == MapObject::kSpriteShape && !ReadSprite(stream, object))
        return false;
    // Only scenery drawn as a sprite has no subtype in the file.
    if (object->shape != MapObject::kSpriteShape || object->category != MapObject::kScenery) {
        if (!HasInts(stream, 1, "subtype"))
            return false;
        object->subtype = stream.GetInt();
    }
    // Scenery has no value list, not even a count of 0.
    if (object->category != MapObject::kScenery && !ReadInts(stream, "value", &object->values))
        return false;
    if (!ReadTags(stream, object))
        return false;
    if (object->shape == MapObject::kLineShape && !ReadCurve(stream, object))
        return false;
    if (!HasInts(stream, 1, "layer"))
        return false;
    object->layer = stream.GetInt();
    return true;
}

// Point j of 0-99 of a curved piece: the cubic Bezier point at u = (j + 1) / 100.
GroundPoint CurvePoint(const MapObject& piece, int j)
{
    // The weights are scaled by 100 cubed to stay whole numbers. For j = 0 they are 970299, 29403,
    // 297 and 1, so the first point lies just past the start. StageMapDataGround.cpp holds the
    // same formula, and the two must change together to give the same ground line.
    const double a = 99 - j;
    const double b = j + 1;
    const double weights[4] = {a * a * a, 3 * a * a * b, 3 * a * b * b, b * b * b};
    GroundPoint point;
    for (int k = 0; k < 4; ++k) {
        const double px = piece.x + (k == 0 ? 0 : piece.offsets[k - 1][0]);
        const double py = piece.y + (k == 0 ? 0 : piece.offsets[k - 1][1]);
        point.x += weights[k] * px;
        point.y += weights[k] * py;
    }
    point.x /= 1000000.0;
    point.y /= 1000000.0;
    return point;
}

// A straight piece gives points at 0 to 99 hundredths of its width and height, without its end
// point; a curved one gives points at 1 to 100 hundredths of its curve.
void AddPiecePoints(const MapObject& piece, std::vector<GroundPoint>* points)
{
    const float dx = static_cast<float>(piece.w) / 100.0f;
    const float dy = static_cast<float>(piece.h) / 100.0f;
    for (int j = 0; j < kPointsPerPiece; ++j) {
        if (piece.curve != 0)
            points->push_back(CurvePoint(piece, j));
        else
            points->push_back(
                GroundPoint{piece.x + static_cast<double>(dx) * j, piece.y + static_cast<double>(dy) * j});
    }
}

// Keeps each point beyond the whole part of the last kept x + 64, and the last point.
std::vector<GroundPoint> ThinPoints(const std::vector<GroundPoint>& points)
{
    std::vector<GroundPoint> kept;
    // Starting at -100 lets a first point slightly left of the map through; points at or beyond
    // -100 on the left are dropped unless last.
    double threshold = -100.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const GroundPoint& point = points[i];
        if (point.x > threshold) {
            kept.push_back(point);
            // The cast cuts towards zero, so a point at 10.5 sets the threshold to 74 and not
            // 74.5.
            threshold = static_cast<int>(point.x + kThinningDistance);
        } else if (i + 1 == points.size()) {
            kept.push_back(point);
        }
    }
    return kept;
}

// Points the physics can tell apart: coinciding neighbours count once.
int CountSeparatePoints(const std::vector<GroundPoint>& points)
{
    int count = 0;
    const GroundPoint* previous = nullptr;
    for (const GroundPoint& point : points) {
        // Each point is compared with the last counted one, not with its direct neighbour, so a
        // run of tiny steps counts again once it has moved far enough in total.
        if (!previous || point.IsApartFrom(*previous)) {
            ++count;
            previous = &point;
        }
    }
    return count;
}

} // namespace

// Reads the title, the map size and the objects, then derives the ground line. The result is reset
// first and filled as the read goes on, so after a false return it may hold part of a map and must
// not be used.
bool StageMapData::ReadMapFile(const void* bytes, int length, StageMapFile* file)
{
    *file = StageMapFile{};
    if (!bytes || length < 1) {
        VtDebug_Log("StageMapData : empty map file");
        return false;
    }
    DataStream stream(bytes, length);
    int32_t titleLength = 0;
    if (!ReadCount(stream, 1, "title", &titleLength))
        return false;
    stream.GetString(&file->title, titleLength);
    if (!HasInts(stream, 2, "header"))
        return false;
    file->width = stream.GetInt();
    file->height = stream.GetInt();
    if (!CheckCoordinate(file->width, "map width") || !CheckCoordinate(file->height, "map height"))
        return false;
    int32_t objectCount = 0;
    if (!ReadCount(stream, kMinimumObjectBytes, "object", &objectCount))
        return false;
    // The count has passed the check against 36 bytes per object, so a damaged file cannot ask for
    // more objects than its size allows.
    file->objects.assign(static_cast<size_t>(objectCount), MapObject{});
    for (MapObject& object : file->objects) {
        if (!ReadObject(stream, &object))
            return false;
    }
    // This waits for all objects because thinning works across the joins between pieces and must
    // know which point is the last of the whole map.
    file->groundPoints = ExtractGroundPoints(file->objects);
    const int separate = CountSeparatePoints(file->groundPoints);
    // A ground line needs two distinct ends; a map without ground pieces gives 0 points and is
    // refused here.
    if (separate < kLeastGroundPoints) {
        VtDebug_Log("StageMapData : %d separate ground points, at least %d needed", separate, kLeastGroundPoints);
        return false;
    }
    return true;
}

// Joins the points of all ground pieces in file order before thinning. A piece that begins within
// 64 pixels of the last kept point therefore loses its first points.
std::vector<GroundPoint> StageMapData::ExtractGroundPoints(const std::vector<MapObject>& objects)
{
    std::vector<GroundPoint> points;
    for (const MapObject& object : objects) {
        if (object.IsGroundPiece())
            AddPiecePoints(object, &points);
    }
    return ThinPoints(points);
}
