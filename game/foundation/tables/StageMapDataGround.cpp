// The stage map's ground line: points from the ground pieces, thinned, with spans and samples.
#include "game/foundation/tables/StageMapData.h"

namespace {

constexpr int kPointsPerPiece = 100;
constexpr int kThinningDistance = 64;
constexpr int kGroundSpanFlag = 2;

// Cubic Bezier point at u = (j + 1) / 100. As a + b is 100, the four weights add up to 1000000,
// which the final divisions take out again; j = 49 gives 125000, 375000, 375000 and 125000. The
// start point itself is never produced, while j = 99 lands exactly on the end point.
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

} // namespace

// The order matters: span and sample indexes refer to m_groundPoints, so both are worked out after
// the thinned list is in place. Pieces contribute in map order, and nothing sorts them by x.
void StageMapData::BuildGround()
{
    std::vector<GroundPoint> points;
    m_groundSpans.clear();
    for (const MapObject& object : m_objects) {
        if (object.IsGroundPiece())
            AddPieceGround(object, &points);
    }
    ThinGroundPoints(&points);
    m_groundPoints = std::move(points);
    FillSpanPoints();
    BuildGroundSamples();
}

// Adds 100 points per piece. A straight piece starts at its own position and stops one step short
// of its end: with w = 200 the step is 2 and the last point lies at x + 198.
void StageMapData::AddPieceGround(const MapObject& piece, std::vector<GroundPoint>* points)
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
    // The constant is a bit number, so this tests the mask value 4.
    if (!piece.HasFlag(kGroundSpanFlag))
        return;
    GroundSpan span;
    if (piece.curve == 0) {
        span.startX = static_cast<float>(piece.x);
        span.endX = static_cast<float>(piece.x + piece.w);
    }
    m_groundSpans.push_back(span);
}

// Keeps points more than about 64 pixels apart in x, and the last one however close it is. The
// threshold is cut to a whole number: after a point at 10.5 it is 74, so 74.2 is kept and 74.0 is
// not. Points that run back to the left are dropped unless they come last.
void StageMapData::ThinGroundPoints(std::vector<GroundPoint>* points) const
{
    if (points->empty())
        return;
    std::vector<GroundPoint> kept;
    double threshold = -100.0;
    for (size_t i = 0; i < points->size(); ++i) {
        const GroundPoint& point = (*points)[i];
        if (point.x > threshold) {
            kept.push_back(point);
            threshold = static_cast<int>(point.x + kThinningDistance);
        } else if (i + 1 == points->size()) {
            kept.push_back(point);
        }
    }
    *points = std::move(kept);
}

// Turns each span's x range into point indexes. With points at 0, 65, 130 and 195 and a span from
// 100 to 200, the point at 130 is the first beyond the start, so firstPoint becomes 1, the point
// before it; lastPoint then ends at 3.
void StageMapData::FillSpanPoints()
{
    for (GroundSpan& span : m_groundSpans) {
        for (int i = 0; i < static_cast<int>(m_groundPoints.size()); ++i) {
            const double x = m_groundPoints[static_cast<size_t>(i)].x;
            if (span.firstPoint == 0) {
                if (x > span.startX)
                    span.firstPoint = i > 0 ? i - 1 : 0;
            } else if (x < span.endX) {
                span.lastPoint = i;
            }
        }
    }
}

// Picks sparse samples for the ground. The mark moves on by one step per sample, not to the
// sampled x: with a step of 100 and points at 0, 65, 130, 195 and 260, those at 0, 130 and 260 are
// taken.
void StageMapData::BuildGroundSamples()
{
    m_groundSamples.clear();
    double mark = 0.0;
    const int count = static_cast<int>(m_groundPoints.size());
    for (int i = 0; i < count; ++i) {
        const GroundPoint& point = m_groundPoints[static_cast<size_t>(i)];
        if (mark == 0.0 || mark < point.x) {
            m_groundSamples.push_back(GroundSample{i, point.x, point.y});
            mark += m_groundSampleStep;
        }
    }
    // The mark starts at 0, so the first point is always sampled and back() has an element
    // whenever count is above 0.
    if (count > 0 && m_groundSamples.back().pointIndex != count - 1) {
        const GroundPoint& last = m_groundPoints.back();
        m_groundSamples.push_back(GroundSample{count - 1, last.x, last.y});
    }
}

// Replaces the points alone; spans and samples stay as they are. A null pointer or a count of 0 or
// less changes nothing.
void StageMapData::SetGroundPoints(const GroundPoint* points, int count)
{
    if (!points || count <= 0)
        return;
    m_groundPoints.assign(points, points + count);
}

// Both ends are exclusive and the first match in map order wins. The pointer leads into
// m_groundSpans, so it must not be kept across BuildGround, which clears that list.
GroundSpan* StageMapData::FindGroundSpan(double x)
{
    for (GroundSpan& span : m_groundSpans) {
        if (span.startX < x && x < span.endX)
            return &span;
    }
    return nullptr;
}
