#pragma once
// The OES framebuffer entry points, which Mesa's GLES 1 library does not export: looked up
// by name through the active surface on first use. Framebuffer 0 is the surface's own.
// Contract: call with a context current; when an entry point is missing, the call does
// nothing and CheckStatus reports 0 (never complete).

namespace port {

class GlFramebufferOES {
  public:
    // True when every entry point was found.
    static bool Available();
    static unsigned Generate();
    static void Bind(unsigned framebuffer);
    static void Delete(unsigned framebuffer);
    // Attaches level 0 of a 2D texture as colour attachment 0 of the bound framebuffer.
    static void AttachTexture(unsigned texture);
    // Completeness of the bound framebuffer (GL_FRAMEBUFFER_COMPLETE_OES when complete).
    static unsigned CheckStatus();
    static bool IsCompleteStatus(unsigned status);
};

} // namespace port
