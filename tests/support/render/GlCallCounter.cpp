/*
 * Counts draws and texture changes by defining the GL entry points itself and passing the calls on
 * through GlNext. glBindTexture notes the bound texture, and the two draw entries call CountDraw,
 * which compares it with the last one drawn. The totals live in atomics that Read and Reset use.
 */
#include "tests/support/render/GlCallCounter.h"

#include "tests/support/render/GlNext.h"

#include <GLES/gl.h>

#include <atomic>

namespace testsupport {
namespace {

// Differs from 0, which is a bindable name, so a first draw on texture 0 still starts a run.
constexpr long kNoTexture = -1;

std::atomic<long> g_drawCalls{0};
std::atomic<long> g_textureRuns{0};
std::atomic<long> g_boundTexture{0};
std::atomic<long> g_lastDrawnTexture{kNoTexture};

void CountDraw()
{
    g_drawCalls.fetch_add(1, std::memory_order_relaxed);
    if (!glIsEnabled(GL_TEXTURE_2D))
        return;
    const long texture = g_boundTexture.load(std::memory_order_relaxed);
    // The exchange stores this texture and returns the previous one in a single step. Textured
    // draws on 5, 5, 7, 5 make three runs; an untextured draw between them returns earlier and
    // breaks no run.
    if (g_lastDrawnTexture.exchange(texture, std::memory_order_relaxed) != texture)
        g_textureRuns.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

GlCallCounter::Counts GlCallCounter::Read()
{
    Counts counts;
    counts.drawCalls = g_drawCalls.load();
    counts.textureRuns = g_textureRuns.load();
    return counts;
}

void GlCallCounter::Reset()
{
    g_drawCalls = 0;
    g_textureRuns = 0;
    // g_boundTexture is kept, because a reset here does not change what GL has bound.
    g_lastDrawnTexture = kNoTexture;
}

} // namespace testsupport

extern "C" {

GL_API void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static const auto next = testsupport::GlNext<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    testsupport::CountDraw();
    next(mode, first, count);
}

GL_API void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static const auto next = testsupport::GlNext<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    testsupport::CountDraw();
    next(mode, count, type, indices);
}

GL_API void GL_APIENTRY glBindTexture(GLenum target, GLuint texture)
{
    static const auto next = testsupport::GlNext<void (*)(GLenum, GLuint)>("glBindTexture");
    if (target == GL_TEXTURE_2D)
        testsupport::g_boundTexture.store(static_cast<long>(texture), std::memory_order_relaxed);
    next(target, texture);
}

} // extern "C"
