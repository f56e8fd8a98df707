/*
 * Sets GL up on the active drawable's context, brackets each frame and manages framebuffers that
 * draw into textures. Context_SetCurrent comes first, then Draw_Begin and Draw_End around the
 * frame's drawing; FrameBufferList_Set and FrameBufferList_Unset form a pair that must lie outside
 * that bracket. Binds and viewports go through the shared m_glState, which draws waiting pieces
 * before either changes. m_boundLast remembers the current target, so that creating a framebuffer
 * can put it back.
 */
#include "engine/graphics/VtGraphicFrameBuffer2D.h"

#include "engine/graphics/VtGraphicDrawer2D.h"
#include "engine/graphics/VtGraphicGLState.h"
#include "engine/graphics/VtGraphicMatrix.h"
#include "engine/graphics/VtGraphicStateStack.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtLinkedListTemplateP.h"
#include "port/gl/GlError.h"
#include "port/gl/GlFramebufferOES.h"
#include "port/gl/GlSurface.h"

#include <GLES/gl.h>

// Owns its framebuffer name and its texture; both go when the entry is destroyed, so a caller of
// FrameBufferList_GetTexture must not delete the texture or keep it beyond the entry.
struct TAG_VtGraphicFrameBuffer2D_Entry {
    unsigned frameBuffer = 0;
    VtGraphicTexture2D* texture = nullptr;
    double width = 0;
    double height = 0;

    ~TAG_VtGraphicFrameBuffer2D_Entry()
    {
        port::GlFramebufferOES::Delete(frameBuffer);
        delete texture;
    }
};

namespace {

constexpr float kDepthRange = 30000.0f;

void Viewport_Apply(VtGraphicGLState& glState, const VtRect& viewport)
{
    glState.Viewport_Set(viewport);
    VtDevice_SetViewport(viewport);
}

VtRect ScreenViewport()
{
    // The view size times the screen scale gives pixels, cut to whole ones: a width of 333.5 at
    // scale 3 is 1000.5 and becomes 1000.
    const VtRect view = VtDevice_GetViewRect();
    const double scale = VtDevice_GetScreenScale();
    return VtRect::Make(0, 0, static_cast<int>(view.width * scale), static_cast<int>(view.height * scale));
}

} // namespace

VtGraphicFrameBuffer2D::VtGraphicFrameBuffer2D(VtGraphicGLState& glState, VtGraphicStateStack* stateStack,
                                               VtGraphicDrawer2D* drawer)
    : m_glState(glState), m_stateStack(stateStack), m_drawer(drawer), m_list(new VtLinkedListTemplateP<Entry>(1, true))
{
    // The state stack and the drawer do not exist yet, so the set-up must not use them.
    Vtgraphic_OpenGL_Initialize();
}

VtGraphicFrameBuffer2D::~VtGraphicFrameBuffer2D()
{
    FrameBufferList_Clear();
    delete m_list;
}

void VtGraphicFrameBuffer2D::Vtgraphic_OpenGL_Initialize()
{
    port::GlSurface* surface = port::GlSurface::Active();
    if (!surface || !surface->MakeCurrent())
        VtDebug_Fatal("Vtgraphic_OpenGL_Initialize ERROR!!!");
    m_contextSerial = surface->ContextSerial();
    // Nothing recorded about another context holds here. Forgetting it makes the viewport set
    // below reach GL even when its numbers are unchanged.
    m_glState.Forget();
    m_defaultFrameBuffer = 0;
    m_glState.FrameBuffer_Bind(m_defaultFrameBuffer);
    m_boundLast = m_defaultFrameBuffer;
    const unsigned status = port::GlFramebufferOES::CheckStatus();
    if (!port::GlFramebufferOES::IsCompleteStatus(status))
        VtDebug_Fatal("failed to make complete framebuffer object %x", status);
    // Narrow rows (A 8, RGB 565) are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's default alignment of 4 would step a 5-byte row by 8 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Vertices arrive in clip space.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ScreenProjection_Apply();
}

void VtGraphicFrameBuffer2D::ScreenProjection_Apply()
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_glState.Projection_Set(VtGraphicMatrix::Ortho(0, static_cast<float>(screen.width),
                                                    static_cast<float>(screen.height), 0, -kDepthRange, kDepthRange));
    Viewport_Apply(m_glState, ScreenViewport());
}

void VtGraphicFrameBuffer2D::Context_SetCurrent()
{
    port::GlSurface* surface = port::GlSurface::Active();
    if (!surface)
        return;
    // Waiting pieces belong to the context they were drawn for.
    m_glState.Batch_Flush();
    if (!surface->MakeCurrent())
        return;
    // The same serial means GL still has this set-up, so sending the held values again is enough.
    if (surface->ContextSerial() == m_contextSerial) {
        m_glState.Restore();
        return;
    }
    // A new context needs the GL set-up first, then the state stack's own. The texture bind cache
    // is dropped because it describes the old context.
    Vtgraphic_OpenGL_Initialize();
    m_stateStack->Context_Initialize();
    m_drawer->Texture_ForgetBound();
}

void VtGraphicFrameBuffer2D::Draw_Begin()
{
    // Something outside the renderer may have drawn since the last frame.
    m_glState.Restore();
    // From here until Draw_End, FrameBufferList_Set on a known id is fatal. The viewport and
    // projection are not reset here, so an off-screen pass must already have been closed with
    // FrameBufferList_Unset.
    m_drawingNow = true;
    m_glState.FrameBuffer_Bind(m_defaultFrameBuffer);
    m_stateStack->Matrix_LoadIdentity();
}

void VtGraphicFrameBuffer2D::Draw_End()
{
    // Waiting pieces must be drawn before the swap to appear in this frame, and before the error
    // check to have their errors logged with it.
    m_glState.Batch_Flush();
    if (const unsigned error = port::GlTakeError())
        VtDebug_Log("VtGraphicFrameBuffer2D : GL error %s in the frame", port::GlErrorName(error));
    if (port::GlSurface* surface = port::GlSurface::Active())
        surface->Present();
    m_drawingNow = false;
}

int VtGraphicFrameBuffer2D::FrameBufferList_Create(int width, int height)
{
    return FrameBufferList_Add(width, height);
}

int VtGraphicFrameBuffer2D::FrameBufferList_Add(int width, int height)
{
    Entry* entry = new Entry();
    m_list->Lock();
    m_list->Insert(0, entry);
    m_list->Unlock();
    entry->frameBuffer = port::GlFramebufferOES::Generate();
    m_glState.FrameBuffer_Bind(entry->frameBuffer);
    entry->texture = new VtGraphicTexture2D();
    entry->texture->CreateEmpty(width, height);
    entry->width = width;
    entry->height = height;
    port::GlFramebufferOES::AttachTexture(entry->texture->GetTextureName());
    // The status is that of the bound framebuffer, so it is read before the previous target comes
    // back.
    const unsigned status = port::GlFramebufferOES::CheckStatus();
    // Rebinding m_boundLast rather than the default lets a framebuffer be created in the middle of
    // an off-screen pass.
    m_glState.FrameBuffer_Bind(m_boundLast);
    if (!port::GlFramebufferOES::IsCompleteStatus(status)) {
        VtDebug_Log("failed to make complete framebuffer object %x", status);
        return -1;
    }
    return static_cast<int>(entry->frameBuffer);
}

VtGraphicFrameBuffer2D::Entry* VtGraphicFrameBuffer2D::Find(int id)
{
    Entry* found = nullptr;
    m_list->Lock();
    for (; !m_list->IsEnd() && !found; m_list->Next())
        if (static_cast<int>(m_list->Current()->frameBuffer) == id)
            found = m_list->Current();
    m_list->Unlock();
    if (!found)
        VtDebug_Log("VtGraphicFrameBuffer2D : no framebuffer %d", id);
    return found;
}

int VtGraphicFrameBuffer2D::FrameBufferList_Set(int id)
{
    Entry* entry = Find(id);
    if (!entry)
        return -1;
    if (m_drawingNow)
        VtDebug_Fatal("VtGraphicFrameBuffer2D::FrameBufferList_Set() ERROR!!!, Can not be called in Event_Draw");
    m_glState.FrameBuffer_Bind(entry->frameBuffer);
    m_offscreenBound = true;
    // The third and fourth arguments are swapped compared with ScreenProjection_Apply, so y runs
    // the opposite way in the texture.
    m_glState.Projection_Set(VtGraphicMatrix::Ortho(0, static_cast<float>(entry->width), 0,
                                                    static_cast<float>(entry->height), -kDepthRange, kDepthRange));
    Viewport_Apply(m_glState, VtRect::Make(0, 0, entry->width, entry->height));
    // Each Set needs one Unset to balance these pushes. Passes do not nest: Unset goes straight to
    // the default framebuffer.
    m_stateStack->Matrix_Push();
    m_stateStack->Matrix_LoadIdentity();
    m_stateStack->Push();
    m_boundLast = entry->frameBuffer;
    return id;
}

void VtGraphicFrameBuffer2D::FrameBufferList_Unset()
{
    m_glState.FrameBuffer_Bind(m_defaultFrameBuffer);
    m_offscreenBound = false;
    m_stateStack->Matrix_Pop();
    ScreenProjection_Apply();
    m_boundLast = m_defaultFrameBuffer;
    m_stateStack->Pop();
}

VtGraphicTexture2D* VtGraphicFrameBuffer2D::FrameBufferList_GetTexture(int id)
{
    Entry* entry = Find(id);
    return entry ? entry->texture : nullptr;
}

// Removes the first entry with this id; an id that is not in the list is ignored without a log.
void VtGraphicFrameBuffer2D::FrameBufferList_Delete(int id)
{
    m_list->Lock();
    for (; !m_list->IsEnd(); m_list->Next()) {
        if (static_cast<int>(m_list->Current()->frameBuffer) == id) {
            m_list->RemoveCurrent();
            break;
        }
    }
    m_list->Unlock();
}

void VtGraphicFrameBuffer2D::FrameBufferList_Clear()
{
    m_offscreenBound = false;
    m_list->Lock();
    while (m_list->GetCount() > 0)
        m_list->RemoveAt(0);
    m_list->Unlock();
}
