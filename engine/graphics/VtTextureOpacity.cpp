/*
 * Records the opaque texels of a texture as runs per row and answers whether a rectangle is wholly
 * opaque. Opaque and FromAlpha fill the rows from top to bottom, adding one row start before each
 * row and a closing one after the last. IsOpaque clamps the rectangle and asks IsRowOpaque about
 * one row at a time.
 */
#include "engine/graphics/VtTextureOpacity.h"

#include <algorithm>

namespace {

constexpr uint8_t kOpaque = 255;

} // namespace

VtTextureOpacity::VtTextureOpacity(int textureWidth, int textureHeight)
    : m_width(std::max(textureWidth, 0)), m_height(std::max(textureHeight, 0))
{
    // One entry more than there are rows, since the end of a row is read from the start of the
    // next.
    m_rowStarts.reserve(static_cast<size_t>(m_height) + 1);
}

VtTextureOpacity VtTextureOpacity::Opaque(int textureWidth, int textureHeight)
{
    VtTextureOpacity opacity(textureWidth, textureHeight);
    // A 4 x 2 texture gives the runs 0,4,0,4 and the row starts 0,2,4.
    for (int y = 0; y < opacity.m_height; ++y) {
        opacity.m_rowStarts.push_back(static_cast<uint32_t>(opacity.m_runs.size()));
        opacity.m_runs.push_back(0);
        opacity.m_runs.push_back(static_cast<uint16_t>(opacity.m_width));
    }
    opacity.m_rowStarts.push_back(static_cast<uint32_t>(opacity.m_runs.size()));
    return opacity;
}

VtTextureOpacity VtTextureOpacity::FromAlpha(const uint8_t* alpha, size_t texelStride, size_t rowStride, int width,
                                             int height, int textureWidth, int textureHeight)
{
    VtTextureOpacity opacity(textureWidth, textureHeight);
    width = std::min(width, opacity.m_width);
    height = std::min(height, opacity.m_height);
    for (int y = 0; y < opacity.m_height; ++y) {
        opacity.m_rowStarts.push_back(static_cast<uint32_t>(opacity.m_runs.size()));
        // The row start is already stored, so a row below the picture has no runs and counts as
        // transparent.
        if (y >= height)
            continue;
        const uint8_t* row = alpha + static_cast<size_t>(y) * rowStride;
        int x = 0;
        while (x < width) {
            // Alpha values 255, 255, 0, 255 give the runs (0, 2) and (3, 4); the end is one past
            // the last opaque texel.
            while (x < width && row[static_cast<size_t>(x) * texelStride] != kOpaque)
                ++x;
            const int start = x;
            while (x < width && row[static_cast<size_t>(x) * texelStride] == kOpaque)
                ++x;
            if (x > start) {
                opacity.m_runs.push_back(static_cast<uint16_t>(start));
                opacity.m_runs.push_back(static_cast<uint16_t>(x));
            }
        }
    }
    opacity.m_rowStarts.push_back(static_cast<uint32_t>(opacity.m_runs.size()));
    return opacity;
}

bool VtTextureOpacity::IsOpaque(int x0, int y0, int x1, int y1) const
{
    if (x0 >= x1 || y0 >= y1)
        return true;
    if (m_width <= 0 || m_height <= 0)
        return false;
    // With a width of 8, columns 10 to 12 become 7 to 8 and columns -5 to -2 become 0 to 1, so a
    // rectangle outside the texture still tests one edge column.
    x0 = std::clamp(x0, 0, m_width - 1);
    x1 = std::clamp(x1, 1, m_width);
    y0 = std::clamp(y0, 0, m_height - 1);
    y1 = std::clamp(y1, 1, m_height);
    for (int y = y0; y < y1; ++y) {
        if (!IsRowOpaque(y, x0, x1))
            return false;
    }
    return true;
}

bool VtTextureOpacity::IsRowOpaque(int y, int x0, int x1) const
{
    const uint16_t* first = m_runs.data() + m_rowStarts[static_cast<size_t>(y)];
    const uint16_t* last = m_runs.data() + m_rowStarts[static_cast<size_t>(y) + 1];
    // The last run starting at or before x0: runs are (start, end) pairs sorted by start.
    const size_t runs = static_cast<size_t>(last - first) / 2;
    size_t low = 0, high = runs;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (first[middle * 2] <= x0)
            low = middle + 1;
        else
            high = middle;
    }
    // Runs have a gap between them, so the range must end inside the run found. With runs (0, 2)
    // and (3, 4), texels 1 to 3 find the first run, whose end 2 is too small. A low of 0 means no
    // run starts early enough.
    return low > 0 && first[(low - 1) * 2 + 1] >= x1;
}
