/*
 * Gathers vertices in one array and draws them at Flush with few GL calls. Runs and pieces are two
 * sets of ranges over that array: a run becomes one draw call, a piece is the unit that can be
 * left out. Piece_Begin must come before Vertex_Add, which counts its vertex into the last run and
 * the last piece. Flush marks the covered pieces, closes the gaps they leave, draws the remaining
 * runs and empties the batch, while the texture, key and clip box stay set for the next pieces.
 */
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

void VtGraphicSpriteBatch2D::Texture_Set(unsigned texture)
{
    m_texture = texture;
}

void VtGraphicSpriteBatch2D::Key_Set(const Key& key)
{
    m_key = key;
}

void VtGraphicSpriteBatch2D::ClipBox_Set(const int box[4])
{
    std::copy(box, box + 4, m_clipBox);
    m_hasClipBox = true;
}

VtGraphicSpriteBatch2D::Run& VtGraphicSpriteBatch2D::OpenRun()
{
    // The setters open nothing themselves. The comparison waits until a piece begins, so changing
    // the texture and changing it back between two pieces still leaves both in one run.
    if (m_runs.empty() || m_runs.back().texture != m_texture || !(m_runs.back().key == m_key)) {
        Run run;
        run.texture = m_texture;
        run.key = m_key;
        run.firstVertex = m_vertexCount;
        m_runs.push_back(run);
    }
    return m_runs.back();
}

void VtGraphicSpriteBatch2D::Piece_Begin(const Footprint& footprint)
{
    // A run starts out as all opaque, and a single piece that is not makes the whole run blend.
    OpenRun().allOpaque &= footprint.allOpaque;
    Piece piece;
    piece.firstVertex = m_vertexCount;
    piece.footprint = footprint;
    m_pieces.push_back(piece);
}

void VtGraphicSpriteBatch2D::Vertex_Add(const float clip[4], float u, float v, const float colour[4])
{
    const size_t start = static_cast<size_t>(m_vertexCount) * kFloatsPerVertex;
    // The array's size is its room, not its fill; m_vertexCount tells how much is in use. The
    // fifth vertex finds room for 40 floats, needs 50 and doubles the room to 80.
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
    ++m_runs.back().vertexCount;
    ++m_pieces.back().vertexCount;
}

void VtGraphicSpriteBatch2D::FindHidden()
{
    if (!m_hasClipBox || m_pieces.size() < 2)
        return;
    m_coverage.Reset(m_clipBox);
    // Going backwards, the mask holds only what later pieces paint opaque when a piece is tested.
    // A hidden piece adds nothing to it, as its whole box is already covered.
    for (auto piece = m_pieces.rbegin(); piece != m_pieces.rend(); ++piece) {
        const Footprint& footprint = piece->footprint;
        if (m_coverage.IsAreaCovered(footprint.bounds)) {
            piece->hidden = true;
            continue;
        }
        if (footprint.hasOpaqueArea)
            m_coverage.CoverParallelogram(footprint.opaqueArea);
    }
}

// Compacts the vertices in place and rebuilds the runs to match. Pieces and runs are both in
// vertex order, so one piece iterator serves all runs. Take runs A, B and C of 6 vertices each,
// with B hidden and A and C alike in texture and key: B is dropped, C's vertices move from 12 to
// 6, and A grows to 12 vertices.
void VtGraphicSpriteBatch2D::DropHidden()
{
    int keptVertices = 0;
    size_t keptRuns = 0;
    auto piece = m_pieces.begin();
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const Run run = m_runs[i];
        const int runEnd = run.firstVertex + run.vertexCount;
        const int first = keptVertices;
        for (; piece != m_pieces.end() && piece->firstVertex < runEnd; ++piece) {
            if (piece->hidden)
                continue;
            if (keptVertices != piece->firstVertex) {
                const auto from =
                    m_vertices.begin() + static_cast<std::ptrdiff_t>(piece->firstVertex) * kFloatsPerVertex;
                // Vertices only ever move towards the front, so a forward copy is correct even
                // when source and target overlap.
                std::copy(from, from + static_cast<std::ptrdiff_t>(piece->vertexCount) * kFloatsPerVertex,
                          m_vertices.begin() + static_cast<std::ptrdiff_t>(keptVertices) * kFloatsPerVertex);
            }
            keptVertices += piece->vertexCount;
        }
        if (keptVertices == first)
            continue;
        // A run that now follows one of its texture and key joins it.
        if (keptRuns > 0 && m_runs[keptRuns - 1].texture == run.texture && m_runs[keptRuns - 1].key == run.key) {
            m_runs[keptRuns - 1].vertexCount += keptVertices - first;
            m_runs[keptRuns - 1].allOpaque &= run.allOpaque;
            continue;
        }
        Run& kept = m_runs[keptRuns++];
        kept = run;
        kept.firstVertex = first;
        kept.vertexCount = keptVertices - first;
    }
    m_runs.resize(keptRuns);
}

void VtGraphicSpriteBatch2D::DrawRun(const Run& run)
{
    if (run.vertexCount == 0)
        return;
    if (!m_boundKnown || run.texture != m_boundTexture) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        m_boundTexture = run.texture;
        m_boundKnown = true;
    }
    // GL keeps filter and wrap in the texture object, so they are set after the bind, and again
    // when the same texture comes back under another filter.
    const GLint filter = run.key.filter == 1 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBlendFunc(run.key.blendSource, run.key.blendDestination);
    if (run.allOpaque)
        glDisable(GL_BLEND);
    const float* data = m_vertices.data() + static_cast<size_t>(run.firstVertex) * kFloatsPerVertex;
    glEnableClientState(GL_COLOR_ARRAY);
    // The pointers already start at the run's first vertex, which is why glDrawArrays begins at 0.
    // With 4-byte floats the stride is 40 bytes, the texture point sits at byte 16 and the colour
    // at byte 24.
    glVertexPointer(4, GL_FLOAT, kStride, data);
    glTexCoordPointer(2, GL_FLOAT, kStride, data + kTexturePointOffset);
    glColorPointer(4, GL_FLOAT, kStride, data + kColourOffset);
    glDrawArrays(GL_TRIANGLES, 0, run.vertexCount);
    glDisableClientState(GL_COLOR_ARRAY);
    if (run.allOpaque)
        glEnable(GL_BLEND);
}

void VtGraphicSpriteBatch2D::Flush()
{
    if (m_vertexCount > 0) {
        FindHidden();
        DropHidden();
        for (const Run& run : m_runs)
            DrawRun(run);
    }
    m_runs.clear();
    m_pieces.clear();
    m_vertexCount = 0;
}
