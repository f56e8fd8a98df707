#pragma once
// The renderer's frame-buffer part: the GL context of the engine's drawable, the frame
// bracket the frame loop calls (Context_SetCurrent, Draw_Begin, Draw_End) and the list of
// off-screen framebuffers that render into textures. The default framebuffer is the
// drawable's own (framebuffer 0); presenting is the drawable's swap. GL state belongs to a
// context, so the set-up runs again on every context the renderer meets; pieces waiting in
// the drawer's batch are drawn before the context, the framebuffer or the frame changes.

#include <atomic>
#include <cstdint>

class VtGraphicDrawer2D;
class VtGraphicGLState;
class VtGraphicStateStack;
class VtGraphicTexture2D;
struct TAG_VtGraphicFrameBuffer2D_Entry;
template <typename T> class VtLinkedListTemplateP;

class VtGraphicFrameBuffer2D {
  public:
    // Sets up GL on the active drawable; ending the process when there is none. The state stack
    // and the drawer are the renderer's, made after this part.
    VtGraphicFrameBuffer2D(VtGraphicGLState& glState, VtGraphicStateStack* stateStack, VtGraphicDrawer2D* drawer);
    ~VtGraphicFrameBuffer2D();
    VtGraphicFrameBuffer2D(const VtGraphicFrameBuffer2D&) = delete;
    VtGraphicFrameBuffer2D& operator=(const VtGraphicFrameBuffer2D&) = delete;

    void Vtgraphic_OpenGL_Initialize();
    // Makes the active drawable's context current; on a context the renderer has not drawn on
    // yet, sets GL up on it first as the renderer's creation does.
    void Context_SetCurrent();
    void Draw_Begin();
    void Draw_End();
    bool IsDrawing() const { return m_drawingNow; }

    // An off-screen framebuffer with its own texture; its id, or -1.
    int FrameBufferList_Create(int width, int height);
    int FrameBufferList_Add(int width, int height);
    // Directs drawing into that framebuffer (outside the draw phase only); the id, or -1.
    int FrameBufferList_Set(int id);
    void FrameBufferList_Unset();
    VtGraphicTexture2D* FrameBufferList_GetTexture(int id);
    void FrameBufferList_Delete(int id);
    void FrameBufferList_Clear();
    bool IsOffscreenBound() const { return m_offscreenBound; }

  private:
    using Entry = TAG_VtGraphicFrameBuffer2D_Entry;

    Entry* Find(int id);
    void ScreenProjection_Apply();

    VtGraphicGLState& m_glState;
    VtGraphicStateStack* m_stateStack;
    VtGraphicDrawer2D* m_drawer;
    // The context GL was set up on last.
    uint64_t m_contextSerial = 0;
    VtLinkedListTemplateP<Entry>* m_list;
    std::atomic<bool> m_drawingNow{false};
    bool m_offscreenBound = false;
    unsigned m_defaultFrameBuffer = 0;
    unsigned m_boundLast = 0;
};
