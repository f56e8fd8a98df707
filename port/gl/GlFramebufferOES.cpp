/*
 * Forwards framebuffer calls through a table of function pointers that is filled once and shared
 * by the whole process. Each call that reaches GL first checks Available, so the table is used
 * either whole or not at all. A surface has to be made active through GlSurface::SetActive before
 * the first call.
 */
#include "port/gl/GlFramebufferOES.h"

#include "port/gl/GlSurface.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <mutex>

namespace port {
namespace {

struct EntryPoints {
    PFNGLGENFRAMEBUFFERSOESPROC gen = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bind = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC remove = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC attachTexture = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkStatus = nullptr;

    bool Complete() const { return gen && bind && remove && attachTexture && checkStatus; }
};

template <typename Function> void Look(const GlSurface& surface, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(surface.ProcAddress(name));
}

const EntryPoints& Entries()
{
    static EntryPoints entries;
    static std::once_flag loaded;
    // Returning early still counts as done for call_once: if no surface is active on first use,
    // the table stays empty for the rest of the process.
    std::call_once(loaded, [] {
        const GlSurface* surface = GlSurface::Active();
        if (!surface)
            return;
        Look(*surface, "glGenFramebuffersOES", &entries.gen);
        Look(*surface, "glBindFramebufferOES", &entries.bind);
        Look(*surface, "glDeleteFramebuffersOES", &entries.remove);
        Look(*surface, "glFramebufferTexture2DOES", &entries.attachTexture);
        Look(*surface, "glCheckFramebufferStatusOES", &entries.checkStatus);
    });
    return entries;
}

} // namespace

bool GlFramebufferOES::Available()
{
    return Entries().Complete();
}

unsigned GlFramebufferOES::Generate()
{
    // Stays 0 when the entry points are missing, and 0 is also the name of the surface's own
    // framebuffer.
    GLuint name = 0;
    if (Available())
        Entries().gen(1, &name);
    return name;
}

void GlFramebufferOES::Bind(unsigned framebuffer)
{
    if (Available())
        Entries().bind(GL_FRAMEBUFFER_OES, framebuffer);
}

void GlFramebufferOES::Delete(unsigned framebuffer)
{
    const GLuint name = framebuffer;
    if (Available())
        Entries().remove(1, &name);
}

void GlFramebufferOES::AttachTexture(unsigned texture)
{
    // The last argument is the mipmap level; texture 0 detaches what was attached.
    if (Available())
        Entries().attachTexture(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
}

unsigned GlFramebufferOES::CheckStatus()
{
    // 0 differs from GL_FRAMEBUFFER_COMPLETE_OES, so IsCompleteStatus turns it down.
    return Available() ? Entries().checkStatus(GL_FRAMEBUFFER_OES) : 0;
}

bool GlFramebufferOES::IsCompleteStatus(unsigned status)
{
    return status == GL_FRAMEBUFFER_COMPLETE_OES;
}

} // namespace port
