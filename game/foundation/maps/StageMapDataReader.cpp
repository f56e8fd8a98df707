// The battle's reading of map files: the records and the thinned ground line, for the
// stage being built and for the terrain's reloads alike. A damaged file fails with one log
// line and reads nothing past its end.
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/maps/MapRecordReader.h"
#include "game/foundation/maps/StageMapData.h"

namespace {

constexpr int kPointsPerPiece = 100;
constexpr int kThinningDistance = 64;
constexpr int kLeastGroundPoints = 2;

// Point j of 0-99 of a curved piece: the cubic Bezier point at u = (j + 1) / 100.
GroundPoint CurvePoint(const MapObject& piece, int j)
{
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
    double threshold = -100.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const GroundPoint& point = points[i];
        if (point.x > threshold) {
            kept.push_back(point);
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
        if (!previous || point.IsApartFrom(*previous)) {
            ++count;
            previous = &point;
        }
    }
    return count;
}

} // namespace

bool StageMapData::ReadMapFile(const void* bytes, int length, StageMapFile* file)
{
    *file = StageMapFile{};
    if (!bytes || length < 1) {
        VtDebug_Log("StageMapData : empty map file");
        return false;
    }
    std::string reason;
    if (!MapRecordReader::Read(bytes, length, file, &reason)) {
        VtDebug_Log("StageMapData : %s", reason.c_str());
        return false;
    }
    file->groundPoints = ExtractGroundPoints(file->objects);
    const int separate = CountSeparatePoints(file->groundPoints);
    if (separate < kLeastGroundPoints) {
        VtDebug_Log("StageMapData : %d separate ground points, at least %d needed", separate, kLeastGroundPoints);
        return false;
    }
    return true;
}

std::vector<GroundPoint> StageMapData::ExtractGroundPoints(const std::vector<MapObject>& objects)
{
    std::vector<GroundPoint> points;
    for (const MapObject& object : objects) {
        if (object.IsGroundPiece())
            AddPiecePoints(object, &points);
    }
    return ThinPoints(points);
}
