// The stage map's ground line: spans and samples over the points the map reader extracted.
#include "game/foundation/maps/StageMapData.h"

// Needs the points from SetGroundPoints first, since both closing steps read them; only straight
// pieces take their ends from the object.
void StageMapData::BuildGround()
{
    m_groundSpans.clear();
    for (const MapObject& object : m_objects) {
        if (!object.IsGroundPiece() || !object.HasTag(MapObject::kGroundSpanTag))
            continue;
        GroundSpan span;
        if (object.curve == 0) {
            span.startX = static_cast<float>(object.x);
            span.endX = static_cast<float>(object.x + object.w);
        }
        m_groundSpans.push_back(span);
    }
    FillSpanPoints();
    BuildGroundSamples();
}

void StageMapData::FillSpanPoints()
{
    // With points at x 0, 64, 128 and 192 and a span from 100 to 200, point 2 is the first past
    // the start, so firstPoint becomes 1, and point 3 then becomes lastPoint.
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

void StageMapData::BuildGroundSamples()
{
    m_groundSamples.clear();
    double mark = 0.0;
    const int count = static_cast<int>(m_groundPoints.size());
    for (int i = 0; i < count; ++i) {
        const GroundPoint& point = m_groundPoints[static_cast<size_t>(i)];
        // The zero mark lets the first point in whatever its x, which also keeps back() valid
        // below. With a step of 100, points at 0, 64, 128, 192 and 256 give samples at 0, 128 and
        // 256.
        if (mark == 0.0 || mark < point.x) {
            m_groundSamples.push_back(GroundSample{i, point.x, point.y});
            mark += m_groundSampleStep;
        }
    }
    if (count > 0 && m_groundSamples.back().pointIndex != count - 1) {
        const GroundPoint& last = m_groundPoints.back();
        m_groundSamples.push_back(GroundSample{count - 1, last.x, last.y});
    }
}

void StageMapData::SetGroundPoints(const GroundPoint* points, int count)
{
    // Bad input keeps the previous points.
    if (!points || count <= 0)
        return;
    m_groundPoints.assign(points, points + count);
}

GroundSpan* StageMapData::FindGroundSpan(double x)
{
    for (GroundSpan& span : m_groundSpans) {
        // Both ends are exclusive, and the first match in list order wins.
        if (span.startX < x && x < span.endX)
            return &span;
    }
    return nullptr;
}
