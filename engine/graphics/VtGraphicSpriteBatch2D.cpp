#include "engine/graphics/VtGraphicSpriteBatch2D.h"

#include <GLES/gl.h>
#include <algorithm>

namespace {

// Per vertex: x, y, z, w, u, v, r, g, b, a.
constexpr int kFloatsPerVertex = 10;
constexpr int kTexturePointOffset = 4;
constexpr int kColourOffset = 6;
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

} // namespace

void VtGraphicSpriteBatch2D::Key_Set(const Key& key)
{
    if (key == m_key)
        return;
    Flush();
    m_key = key;
}

void VtGraphicSpriteBatch2D::Vertex_Add(const float clip[4], float u, float v, const float colour[4])
{
    const size_t start = static_cast<size_t>(m_vertexCount) * kFloatsPerVertex;
    if (m_vertices.size() < start + kFloatsPerVertex)
        m_vertices.resize(std::max<size_t>(m_vertices.size() * 2, start + kFloatsPerVertex));
    float* out = &m_vertices[start];
    for (int i = 0; i < 4; ++i)
        out[i] = clip[i];
    out[kTexturePointOffset] = u;
    out[kTexturePointOffset + 1] = v;
    for (int i = 0; i < 4; ++i)
        out[kColourOffset + i] = colour[i];
    ++m_vertexCount;
}

void VtGraphicSpriteBatch2D::Flush()
{
    if (m_vertexCount == 0)
        return;
    const GLint filter = m_key.filter == 1 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBlendFunc(m_key.blendSource, m_key.blendDestination);
    const float* data = m_vertices.data();
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(4, GL_FLOAT, kStride, data);
    glTexCoordPointer(2, GL_FLOAT, kStride, data + kTexturePointOffset);
    glColorPointer(4, GL_FLOAT, kStride, data + kColourOffset);
    glDrawArrays(GL_TRIANGLES, 0, m_vertexCount);
    glDisableClientState(GL_COLOR_ARRAY);
    m_vertexCount = 0;
}
