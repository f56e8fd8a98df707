/*
 * Records where draws land and what part of a texture they take, while passing the calls on to GL.
 * The bound texture, texture sizes and array pointers are tracked even when recording is off, so
 * Start can be called at any time after them. While recording is on, glDrawArrays combines that
 * state with GL's current matrices, viewport, scissor and colour into TexturedDraw entries. The
 * state sits in one Tap behind a mutex, and Draws hands out a copy of the list in drawing order.
 */
#include "tests/support/render/GlDrawTap.h"

#include "tests/support/render/GlNext.h"

#include <GLES/gl.h>
#include <algorithm>

#include <atomic>
#include <map>
#include <mutex>

namespace {

struct ArrayPointer {
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    const void* pointer = nullptr;

    // Component `c` of element `i`; 0 (or 1 for w) when the array has no such component.
    float At(int i, int c) const
    {
        // These are GL's own defaults for missing components: a two-component vertex array reads z
        // as 0.
        if (c >= size)
            return c == 3 ? 1.0f : 0.0f;
        // A stride of 0 means tightly packed in GL: with two floats per element the step is 8
        // bytes, so element 3 starts at byte 24. Otherwise the stride is the full distance between
        // element starts, and 20 would put it at byte 60.
        const GLsizei step = stride ? stride : static_cast<GLsizei>(size * sizeof(float));
        return reinterpret_cast<const float*>(static_cast<const char*>(pointer) + static_cast<size_t>(i) * step)[c];
    }
    bool IsFloat() const { return pointer && type == GL_FLOAT; }
};

struct Tap {
    std::mutex mutex;
    std::atomic<bool> recording{false};
    GLuint bound = 0;
    std::map<GLuint, std::pair<int, int>> sizes;
    ArrayPointer vertices;
    ArrayPointer textureCoordinates;
    ArrayPointer colours;
    std::vector<testsupport::TexturedDraw> draws;
};

Tap& TheTap()
{
    // Created on first use and never deleted, so GL calls made during static construction or at
    // exit still find it.
    static Tap* tap = new Tap();
    return *tap;
}

// The corners' bounds on the surface, through the current matrices and viewport.
void SurfaceBounds(const ArrayPointer& vertices, GLint first, GLsizei count, testsupport::TexturedDraw* draw)
{
    GLfloat modelview[16], projection[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    bool firstCorner = true;
    for (GLsizei i = first; i < first + count; ++i) {
        const float v[4] = {vertices.At(i, 0), vertices.At(i, 1), vertices.At(i, 2), 1.0f};
        float eye[4], clip[4];
        // GL returns matrices column by column, so row r of the product takes entries r, 4 + r, 8
        // + r and 12 + r.
        for (int r = 0; r < 4; ++r)
            eye[r] = modelview[r] * v[0] + modelview[4 + r] * v[1] + modelview[8 + r] * v[2] + modelview[12 + r] * v[3];
        for (int r = 0; r < 4; ++r)
            clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                      projection[12 + r] * eye[3];
        // A zero w cannot be divided by, so this corner adds nothing to the bounds. The
        // firstCorner flag, not the loop index, therefore decides which corner sets them.
        if (clip[3] == 0.0f)
            continue;
        const float x = viewport[0] + (clip[0] / clip[3] + 1.0f) * viewport[2] / 2.0f;
        // GL counts rows from the bottom, the recorded draw from the top. In a viewport of 320 by
        // 480 at the origin, a corner at 0 across and 0.5 up lands at x 160 and y 480 - 360 = 120.
        const float y = static_cast<float>(viewport[1] + viewport[3]) -
                        (viewport[1] + (clip[1] / clip[3] + 1.0f) * viewport[3] / 2.0f);
        draw->left = firstCorner ? x : std::min(draw->left, x);
        draw->right = firstCorner ? x : std::max(draw->right, x);
        draw->top = firstCorner ? y : std::min(draw->top, y);
        draw->bottom = firstCorner ? y : std::max(draw->bottom, y);
        firstCorner = false;
    }
}

// The texture's rectangle the draw takes.
void TextureBounds(const Tap& tap, GLint first, GLsizei count, testsupport::TexturedDraw* draw)
{
    draw->texture = tap.bound;
    const auto size = tap.sizes.find(tap.bound);
    // A texture whose size was never seen leaves the width and height at their defaults; the
    // coordinates are still recorded.
    if (size != tap.sizes.end()) {
        draw->textureWidth = size->second.first;
        draw->textureHeight = size->second.second;
    }
    // Starting from the first vertex keeps the defaults of the fields out of the minimum and
    // maximum.
    draw->u0 = draw->u1 = tap.textureCoordinates.At(first, 0);
    draw->v0 = draw->v1 = tap.textureCoordinates.At(first, 1);
    for (GLsizei i = first; i < first + count; ++i) {
        draw->u0 = std::min(draw->u0, tap.textureCoordinates.At(i, 0));
        draw->u1 = std::max(draw->u1, tap.textureCoordinates.At(i, 0));
        draw->v0 = std::min(draw->v0, tap.textureCoordinates.At(i, 1));
        draw->v1 = std::max(draw->v1, tap.textureCoordinates.At(i, 1));
    }
}

// The scissor box on the surface, rows from the top as SurfaceBounds counts them.
void ScissorBounds(testsupport::TexturedDraw* draw)
{
    if (!glIsEnabled(GL_SCISSOR_TEST))
        return;
    GLint box[4], viewport[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float surfaceBottom = static_cast<float>(viewport[1] + viewport[3]);
    draw->clipped = true;
    draw->clipLeft = static_cast<float>(box[0]);
    draw->clipRight = static_cast<float>(box[0] + box[2]);
    // The box gives its lower edge and height, so its top is the sum of both, flipped: with a
    // surface bottom of 480, a box at y 20 and 50 high runs from 410 to 460.
    draw->clipTop = surfaceBottom - static_cast<float>(box[1] + box[3]);
    draw->clipBottom = surfaceBottom - static_cast<float>(box[1]);
}

void Record(Tap& tap, GLint first, GLsizei count)
{
    // At reads floats only, so vertices of another type are not recorded, though the call still
    // reaches GL.
    if (!tap.vertices.IsFloat() || count <= 0)
        return;
    testsupport::TexturedDraw draw;
    // An untextured draw keeps the default texture fields, whatever texture happens to be bound.
    if (glIsEnabled(GL_TEXTURE_2D) && glIsEnabled(GL_TEXTURE_COORD_ARRAY) && tap.textureCoordinates.IsFloat())
        TextureBounds(tap, first, count, &draw);
    SurfaceBounds(tap.vertices, first, count, &draw);
    ScissorBounds(&draw);
    if (glIsEnabled(GL_COLOR_ARRAY) && tap.colours.IsFloat()) {
        // The first vertex's alpha stands for the whole piece; without a float colour array the
        // current colour applies.
        draw.alpha = tap.colours.At(first, 3);
    } else {
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        draw.alpha = colour[3];
    }
    tap.draws.push_back(draw);
}

// The comparison is exact and covers x and y only, as neighbouring triangles repeat the same
// corner values.
bool SamePosition(const ArrayPointer& vertices, GLint a, GLint b)
{
    return vertices.At(a, 0) == vertices.At(b, 0) && vertices.At(a, 1) == vertices.At(b, 1);
}

// Two triangles that share an edge: the halves of one rectangle.
bool ShareAnEdge(const ArrayPointer& vertices, GLint first, GLint second)
{
    int shared = 0;
    for (GLint a = first; a < first + 3; ++a)
        for (GLint b = second; b < second + 3; ++b)
            shared += SamePosition(vertices, a, b) ? 1 : 0;
    // Two matching corners make an edge: (0,0), (1,0), (0,1) and (1,0), (0,1), (1,1) share two of
    // them.
    return shared >= 2;
}

// A list of triangles holds many pieces drawn together: each rectangle (two triangles that
// share an edge) is one draw, any other triangle one.
void RecordPieces(Tap& tap, GLint first, GLsizei count)
{
    constexpr GLsizei kTriangle = 3;
    // Leftover vertices that fill no triangle are dropped, as GL does: 8 vertices from 0 end at 6.
    const GLint end = first + count - count % kTriangle;
    for (GLint i = first; i < end;) {
        const bool rectangle =
            i + 2 * kTriangle <= end && tap.vertices.IsFloat() && ShareAnEdge(tap.vertices, i, i + kTriangle);
        // Nine vertices whose first two triangles share an edge become two entries, one of six
        // vertices and one of three.
        const GLsizei piece = rectangle ? 2 * kTriangle : kTriangle;
        Record(tap, i, piece);
        i += piece;
    }
}

} // namespace

// The program's own definitions of the GL entries take the calls of the engine (in the program
// or in a library it loads) before the GL library does; each hands the call on to GL's.
extern "C" {

void glBindTexture(GLenum target, GLuint texture)
{
    if (target == GL_TEXTURE_2D) {
        std::lock_guard<std::mutex> lock(TheTap().mutex);
        TheTap().bound = texture;
    }
    static const auto real = testsupport::GlNext<void (*)(GLenum, GLuint)>("glBindTexture");
    real(target, texture);
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels)
{
    // Only level 0 holds the full size; smaller mipmap levels would otherwise overwrite it.
    if (target == GL_TEXTURE_2D && level == 0) {
        std::lock_guard<std::mutex> lock(TheTap().mutex);
        TheTap().sizes[TheTap().bound] = {width, height};
    }
    static const auto real =
        testsupport::GlNext<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>(
            "glTexImage2D");
    real(target, level, internalFormat, width, height, border, format, type, pixels);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    {
        std::lock_guard<std::mutex> lock(TheTap().mutex);
        // Only the address is kept. The elements are read at glDrawArrays, as GL does with client
        // arrays, so the data must still be alive and filled in by then.
        TheTap().vertices = {size, type, stride, pointer};
    }
    static const auto real = testsupport::GlNext<void (*)(GLint, GLenum, GLsizei, const void*)>("glVertexPointer");
    real(size, type, stride, pointer);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    {
        std::lock_guard<std::mutex> lock(TheTap().mutex);
        TheTap().textureCoordinates = {size, type, stride, pointer};
    }
    static const auto real = testsupport::GlNext<void (*)(GLint, GLenum, GLsizei, const void*)>("glTexCoordPointer");
    real(size, type, stride, pointer);
}

void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    {
        std::lock_guard<std::mutex> lock(TheTap().mutex);
        TheTap().colours = {size, type, stride, pointer};
    }
    static const auto real = testsupport::GlNext<void (*)(GLint, GLenum, GLsizei, const void*)>("glColorPointer");
    real(size, type, stride, pointer);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    Tap& tap = TheTap();
    // Checked before locking, so a draw outside a recording skips the mutex and the GL state
    // queries. While recording, the lock is held through those queries and released before the
    // real draw.
    if (tap.recording) {
        std::lock_guard<std::mutex> lock(tap.mutex);
        if (mode == GL_TRIANGLES)
            RecordPieces(tap, first, count);
        else
            Record(tap, first, count);
    }
    static const auto real = testsupport::GlNext<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    real(mode, first, count);
}
}

namespace testsupport {

void GlDrawTap::Start()
{
    std::lock_guard<std::mutex> lock(TheTap().mutex);
    // Each recording starts empty; texture sizes and pointers stay, since GL keeps that state as
    // well.
    TheTap().draws.clear();
    TheTap().recording = true;
}

void GlDrawTap::Stop()
{
    // The list is left in place, so Draws can still read it until the next Start.
    TheTap().recording = false;
}

std::vector<TexturedDraw> GlDrawTap::Draws()
{
    std::lock_guard<std::mutex> lock(TheTap().mutex);
    return TheTap().draws;
}

} // namespace testsupport
