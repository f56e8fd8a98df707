#pragma once
// Which texels of an uploaded texture are fully opaque (alpha 255), kept as each row's runs of
// opaque texels: enough for the drawer to tell a piece that hides what lies under it from one
// that lets it show. Built once, when the texture is uploaded.

#include <cstddef>
#include <cstdint>
#include <vector>

class VtTextureOpacity {
  public:
    // A texture without alpha: every texel is opaque.
    static VtTextureOpacity Opaque(int textureWidth, int textureHeight);
    // A texture whose top-left `width` x `height` texels are the picture's and whose other texels
    // are transparent; texel (x, y) is opaque when alpha[y * rowStride + x * texelStride] is 255.
    static VtTextureOpacity FromAlpha(const uint8_t* alpha, size_t texelStride, size_t rowStride, int width, int height,
                                      int textureWidth, int textureHeight);

    // Whether every texel of the rectangle [x0, x1) x [y0, y1) is opaque. Texels beyond the edges
    // are the edge texels, as sampling clamped to the edge reads them; an empty rectangle is.
    bool IsOpaque(int x0, int y0, int x1, int y1) const;

  private:
    VtTextureOpacity(int textureWidth, int textureHeight);

    // Whether texels [x0, x1) of the row lie in one opaque run.
    bool IsRowOpaque(int y, int x0, int x1) const;

    int m_width;
    int m_height;
    // Row y's runs are m_runs[m_rowStarts[y]] up to m_runs[m_rowStarts[y + 1]], each a start and
    // an end texel, in order and apart from each other.
    std::vector<uint32_t> m_rowStarts;
    std::vector<uint16_t> m_runs;
};
