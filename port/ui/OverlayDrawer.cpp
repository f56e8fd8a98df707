/*
 * Draws a scene of text fields and views over the game's frame with OpenGL ES 1. Drawing saves the
 * GL state it changes, sets up a pixel projection with a top-left origin, paints the fields and
 * then the views in list order, and restores the state on leaving. Positions stay in points until
 * the quads are made, where they are multiplied by m_scale. Textures are cached by text layout, by
 * image pixels and by surface; surfaces that a frame did not draw are freed at its end. The GL
 * context must be current while drawing.
 */
#include "port/ui/OverlayDrawer.h"

#include "port/core/Clock.h"
#include "port/graphics/TextRasterizer.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"

#include <GLES/gl.h>
#include <algorithm>

#include <cmath>

namespace port {
namespace {

constexpr int kSpinnerBars = 12;
constexpr size_t kMaxCachedTexts = 64;
constexpr size_t kMaxCachedViewImages = 128;
constexpr float kTextSize = 16.0f;

// The GL state the overlays change, restored when they are done.
class SavedGlState {
  public:
    // The matrices are saved by pushing both stacks, so each construction must be matched by the
    // destructor's pops; keep the object on the stack around the drawing.
    SavedGlState()
    {
        glGetIntegerv(GL_VIEWPORT, m_viewport);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
        glGetIntegerv(GL_BLEND_SRC, &m_blendSrc);
        glGetIntegerv(GL_BLEND_DST, &m_blendDst);
        glGetFloatv(GL_CURRENT_COLOR, m_color);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &m_texEnvMode);
        m_blend = glIsEnabled(GL_BLEND);
        m_texture2D = glIsEnabled(GL_TEXTURE_2D);
        m_vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
        m_texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
        m_colorArray = glIsEnabled(GL_COLOR_ARRAY);
        m_scissor = glIsEnabled(GL_SCISSOR_TEST);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~SavedGlState()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
        glBlendFunc(static_cast<GLenum>(m_blendSrc), static_cast<GLenum>(m_blendDst));
        glColor4f(m_color[0], m_color[1], m_color[2], m_color[3]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m_texEnvMode);
        Set(GL_BLEND, m_blend);
        Set(GL_TEXTURE_2D, m_texture2D);
        Set(GL_SCISSOR_TEST, m_scissor);
        SetClient(GL_VERTEX_ARRAY, m_vertexArray);
        SetClient(GL_TEXTURE_COORD_ARRAY, m_texCoordArray);
        SetClient(GL_COLOR_ARRAY, m_colorArray);
    }

  private:
    static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
    static void SetClient(GLenum array, GLboolean on) { on ? glEnableClientState(array) : glDisableClientState(array); }

    GLint m_viewport[4] = {};
    GLint m_texture = 0, m_blendSrc = GL_ONE, m_blendDst = GL_ZERO, m_texEnvMode = GL_MODULATE;
    GLfloat m_color[4] = {1, 1, 1, 1};
    GLboolean m_blend, m_texture2D, m_vertexArray, m_texCoordArray, m_colorArray, m_scissor;
};

// A negative amount grows the rectangle: -1 turns 100 x 20 into 102 x 22, starting one point
// further up and left. A large positive one stops at zero size: 3 on a width of 4 gives 0, not -2.
OverlayRect Inset(const OverlayRect& rect, double by)
{
    OverlayRect inner = rect;
    inner.x += by;
    inner.y += by;
    inner.width = std::max(0.0, rect.width - 2 * by);
    inner.height = std::max(0.0, rect.height - 2 * by);
    return inner;
}

} // namespace

// Allocated once and not destroyed, so no destructor of the drawer runs during program exit.
OverlayDrawer& OverlayDrawer::Instance()
{
    static OverlayDrawer* drawer = new OverlayDrawer();
    return *drawer;
}

// Forgets the names without deleting the textures, which suits a context that is already gone;
// with a live context the textures would stay allocated.
void OverlayDrawer::ForgetTextures()
{
    m_texts.clear();
    m_viewImages.clear();
    m_surfaces.clear();
    m_drawnSurfaces.clear();
}

void OverlayDrawer::Draw(const OverlayScene& scene)
{
    // Collects the surfaces drawn in this frame. It is emptied before the early return too, so
    // that an empty scene frees the surfaces of the frame before.
    m_drawnSurfaces.clear();
    if (scene.views.empty() && scene.textFields.empty()) {
        DropUnusedSurfaces();
        return;
    }
    // Made after the early return, so an empty scene costs no state queries. It is destroyed after
    // the unused surfaces are deleted, so the game's texture binding is restored last.
    SavedGlState saved;
    m_scale = scene.scale > 0 ? scene.scale : 1;
    m_viewWidth = scene.viewWidth;
    m_viewHeight = scene.viewHeight;
    const GLsizei pixelWidth = static_cast<GLsizei>(std::lround(m_viewWidth * m_scale));
    const GLsizei pixelHeight = static_cast<GLsizei>(std::lround(m_viewHeight * m_scale));
    glViewport(0, 0, pixelWidth, pixelHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped so that y grows downwards as in view points. A 320 x 480 point
    // view at scale 2 gives a 640 x 960 pixel space with (0, 0) at the top left.
    glOrthof(0, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Texture and current colour are multiplied; this is how images get their tint and alpha-only
    // text its ink.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Text fields set no clip of their own, so a scissor left on by the game would cut them.
    glDisable(GL_SCISSOR_TEST);
    // With a colour array enabled, the colours set by glColor4f would be ignored.
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);

    // Fields come first, so views such as alerts cover them.
    for (const TextFieldOverlay& field : scene.textFields)
        DrawTextField(field);
    for (const ui::DrawItem& item : scene.views)
        DrawView(item);
    glDisable(GL_SCISSOR_TEST);
    DropUnusedSurfaces();
}

void OverlayDrawer::DrawSpinner(const OverlayRect& frame, const Color& color)
{
    const double radius = std::min(frame.width, frame.height) / 2;
    if (radius <= 0)
        return;
    const double cx = frame.x + frame.width / 2;
    const double cy = frame.y + frame.height / 2;
    // The leading bar goes round once a second: half a second into the cycle it is bar 6 of 12.
    const int lead = static_cast<int>(std::fmod(Clock::Monotonic(), 1.0) * kSpinnerBars);
    for (int i = 0; i < kSpinnerBars; ++i) {
        const double angle = 2 * M_PI * i / kSpinnerBars;
        // In a 20-point frame the radius is 10, so the bars are 2.5 points wide with their centres
        // 6.5 from the middle. Since y grows downwards, rising angles run clockwise.
        const double bx = cx + std::cos(angle) * radius * 0.65;
        const double by = cy + std::sin(angle) * radius * 0.65;
        const double side = std::max(1.0, radius * 0.25);
        // Steps since this bar led; adding the bar count keeps the remainder from going negative.
        // With lead 2, bar 5 has age 9 and alpha factor 0.37; the oldest, age 11, has 0.23.
        const int age = (lead - i + kSpinnerBars) % kSpinnerBars;
        const OverlayRect bar = OverlayRect::Make(bx - side / 2, by - side / 2, side, side);
        Fill(bar, {color.r, color.g, color.b, color.a * (1.0f - 0.07f * static_cast<float>(age))});
    }
}

void OverlayDrawer::DrawTextField(const TextFieldOverlay& field)
{
    const Color border = field.focused ? Color{0.2f, 0.45f, 0.85f, 1} : Color{0.5f, 0.5f, 0.5f, 1};
    // The border is a rectangle one point larger on each side, of which the white fill leaves just
    // the rim visible.
    Fill(Inset(field.frame, -1), border);
    Fill(field.frame, {1, 1, 1, 1});
    const float size = field.fontSize > 0 ? static_cast<float>(field.fontSize) : kTextSize;
    const Color ink{static_cast<float>(field.red), static_cast<float>(field.green), static_cast<float>(field.blue),
                    static_cast<float>(field.alpha)};
    DrawText(field.DisplayedText(), Inset(field.frame, 3), size, ink, 0);
}

void OverlayDrawer::SetClip(const ui::DrawItem& item)
{
    if (!item.clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const double pixelHeight = m_viewHeight * m_scale;
    const double left = std::floor(item.clip.x * m_scale);
    // The scissor box is in window pixels counted from the bottom, so y is flipped. In a 480-point
    // view at scale 2, a clip at y 100 with height 50 starts at 960 - 300 = 660.
    const double bottom = std::floor(pixelHeight - (item.clip.y + item.clip.height) * m_scale);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(left), static_cast<GLint>(bottom),
              static_cast<GLsizei>(std::max(0.0, std::ceil(item.clip.width * m_scale))),
              static_cast<GLsizei>(std::max(0.0, std::ceil(item.clip.height * m_scale))));
}

void OverlayDrawer::DrawView(const ui::DrawItem& item)
{
    // Set for each item, since the scissor of the item before stays in force until changed.
    SetClip(item);
    const Color color{static_cast<float>(item.color.red), static_cast<float>(item.color.green),
                      static_cast<float>(item.color.blue), static_cast<float>(item.color.alpha)};
    switch (item.kind) {
    case ui::DrawItem::Kind::Fill:
        Fill(item.frame, color);
        break;
    case ui::DrawItem::Kind::Image:
        DrawViewImage(item);
        break;
    case ui::DrawItem::Kind::Text:
        DrawViewText(item);
        break;
    case ui::DrawItem::Kind::Spinner:
        DrawSpinner(item.frame, color);
        break;
    }
}

void OverlayDrawer::DrawViewImage(const ui::DrawItem& item)
{
    const ui::Image* image = item.image.get();
    if (!item.animationImages.empty()) {
        // The frame is picked from the clock at drawing time, so an animation advances without a
        // new draw list. The start time must come from the same monotonic clock. A negative index
        // keeps the still image.
        const int index =
            ui::ImageView::FrameIndexAt(Clock::Monotonic() - item.animationStart, item.animationDuration,
                                        static_cast<int>(item.animationImages.size()), item.animationRepeatCount);
        if (index >= 0)
            image = item.animationImages[static_cast<size_t>(index)].get();
    }
    if (!image || image->IsEmpty())
        return;
    // A surface owns one texture that is replaced when its pixels change; other images share a
    // cache keyed by their pixels.
    const Texture* texture = item.surfaceId ? SurfaceTexture(item.surfaceId, *image) : ViewImageTexture(*image);
    if (!texture)
        return;
    const Color tint{static_cast<float>(item.color.red), static_cast<float>(item.color.green),
                     static_cast<float>(item.color.blue), static_cast<float>(item.color.alpha)};
    DrawCapped(*texture, item.frame, image->LeftCap(), image->TopCap(), tint);
}

void OverlayDrawer::DrawViewText(const ui::DrawItem& item)
{
    const float size = static_cast<float>(item.font.size);
    const int alignment = static_cast<int>(item.alignment);
    // The shadow goes first so that the text lies over it. Both have the same box size, font and
    // alignment, hence one cached texture drawn twice in different colours.
    if (item.shadowColor.IsVisible()) {
        OverlayRect shadowBox = item.frame;
        shadowBox.x += item.shadowOffset.x;
        shadowBox.y += item.shadowOffset.y;
        DrawText(item.text, shadowBox, size,
                 {static_cast<float>(item.shadowColor.red), static_cast<float>(item.shadowColor.green),
                  static_cast<float>(item.shadowColor.blue), static_cast<float>(item.shadowColor.alpha)},
                 alignment, item.font.Pattern());
    }
    DrawText(item.text, item.frame, size,
             {static_cast<float>(item.color.red), static_cast<float>(item.color.green),
              static_cast<float>(item.color.blue), static_cast<float>(item.color.alpha)},
             alignment, item.font.Pattern());
}

void OverlayDrawer::Fill(const OverlayRect& rect, const Color& color)
{
    const float s = static_cast<float>(m_scale);
    const float x0 = static_cast<float>(rect.x) * s, y0 = static_cast<float>(rect.y) * s;
    const float x1 = x0 + static_cast<float>(rect.width) * s, y1 = y0 + static_cast<float>(rect.height) * s;
    // Corners in strip order: top left, top right, bottom left, bottom right. GL reads the array
    // during the draw call, so a local is enough.
    const GLfloat vertices[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    // Texturing must be off, or the colour would be multiplied by whatever texture was bound last.
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(color.r, color.g, color.b, color.a);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

namespace {

// One textured quad: the texture's [u0, u1] x [v0, v1] over the rectangle in pixels.
void TexturedQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    const GLfloat vertices[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const GLfloat coords[] = {u0, v0, u1, v0, u0, v1, u1, v1};
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// The three patches of one side: the start cap keeps its size, the end cap is what is
// left after the one-texel middle, which stretches (sampled at its centre so that it stays
// one colour); both caps shrink to fit a small side. Without a cap the whole side
// stretches.
struct Patch {
    // Sources are measured in the texture's own units, destinations in points from the rectangle's
    // edge.
    double source0, source1, dest0, dest1;
};

void CapPatches(double side, double cap, double target, Patch patches[3])
{
    // The outer patches get zero length, which makes the drawing loop skip them.
    if (cap <= 0) {
        patches[0] = {0, 0, 0, 0};
        patches[1] = {0, side, 0, target};
        patches[2] = {side, side, target, target};
        return;
    }
    // Side 21 with cap 10 leaves an end cap of 10. Over a target of 100 the caps cover 0-10 and
    // 90-100, and texel centre 10.5 fills the middle. Over a target of 10 the caps shrink by half
    // to 0-5 and 5-10, and the middle vanishes.
    const double endCap = std::max(0.0, side - cap - 1);
    const double shrink = cap + endCap > target ? target / (cap + endCap) : 1.0;
    const double middle = std::min(side, cap + 0.5);
    patches[0] = {0, cap, 0, cap * shrink};
    patches[1] = {middle, middle, cap * shrink, target - endCap * shrink};
    patches[2] = {side - endCap, side, target - endCap * shrink, target};
}

} // namespace

void OverlayDrawer::DrawTexture(const Texture& texture, const OverlayRect& rect, const Color& tint)
{
    // Without caps just the centre patch has a size, so one quad covers the rectangle.
    DrawCapped(texture, rect, 0, 0, tint);
}

void OverlayDrawer::DrawCapped(const Texture& texture, const OverlayRect& rect, double leftCap, double topCap,
                               const Color& tint)
{
    if (texture.width <= 0 || texture.height <= 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(tint.r, tint.g, tint.b, tint.a);
    Patch columns[3], rows[3];
    CapPatches(texture.width, leftCap, rect.width, columns);
    CapPatches(texture.height, topCap, rect.height, rows);
    const double s = m_scale;
    for (const Patch& row : rows) {
        for (const Patch& column : columns) {
            // Skips patches without area, such as absent caps or a middle squeezed out by a small
            // target.
            if (column.dest1 <= column.dest0 || row.dest1 <= row.dest0)
                continue;
            TexturedQuad(
                static_cast<float>((rect.x + column.dest0) * s), static_cast<float>((rect.y + row.dest0) * s),
                static_cast<float>((rect.x + column.dest1) * s), static_cast<float>((rect.y + row.dest1) * s),
                static_cast<float>(column.source0 / texture.width), static_cast<float>(row.source0 / texture.height),
                static_cast<float>(column.source1 / texture.width), static_cast<float>(row.source1 / texture.height));
        }
    }
}

void OverlayDrawer::DrawText(const std::string& text, const OverlayRect& box, float size, const Color& color,
                             int alignment, const char* fontName)
{
    if (const Texture* texture = TextTexture(text, box, size, alignment, fontName))
        DrawTexture(*texture, box, color);
}

const OverlayDrawer::Texture* OverlayDrawer::TextTexture(const std::string& text, const OverlayRect& box, float size,
                                                         int alignment, const char* fontName)
{
    // Rasterised at pixel size so that text stays sharp on scaled screens; fractions are cut, so
    // 100.4 points at scale 2 give 200 pixels. A box under one pixel yields no texture, and the
    // caller then draws nothing.
    const int width = static_cast<int>(box.width * m_scale);
    const int height = static_cast<int>(box.height * m_scale);
    if (text.empty() || width <= 0 || height <= 0)
        return nullptr;
    // Holds what shapes the bitmap. Position and colour are left out because they are applied at
    // drawing, so moved or recoloured text reuses its texture.
    const std::string key = std::to_string(width) + "x" + std::to_string(height) + "/" + std::to_string(size) + "/" +
                            std::to_string(alignment) + "/" + (fontName ? fontName : "") + "/" + text;
    auto found = m_texts.find(key);
    if (found != m_texts.end())
        return &found->second;
    // A full cache is emptied whole: the 65th distinct text deletes the 64 before it. A returned
    // pointer is therefore good only until the next lookup, and callers draw with it at once.
    if (m_texts.size() >= kMaxCachedTexts) {
        for (auto& entry : m_texts)
            glDeleteTextures(1, &entry.second.name);
        m_texts.clear();
    }
    std::vector<uint8_t> bitmap(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    TextRasterRequest request;
    request.utf8 = text.c_str();
    request.fontName = fontName;
    request.fontSize = size * static_cast<float>(m_scale);
    request.bitmap = bitmap.data();
    request.bitmapWidth = width;
    request.bitmapHeight = height;
    request.boxWidth = static_cast<float>(width);
    request.boxHeight = static_cast<float>(height);
    request.alignment = alignment;
    TextRasterizer::Draw(request);
    // The size is kept in points although the bitmap is in pixels; only the ratio of source to
    // size reaches the texture coordinates.
    Texture texture{Upload(width, height, bitmap.data(), true), box.width, box.height};
    return &(m_texts[key] = texture);
}

const OverlayDrawer::Texture* OverlayDrawer::ViewImageTexture(const ui::Image& image)
{
    // Keyed by the id of the pixels, so a change of pixels shows only if it comes with a new id.
    auto found = m_viewImages.find(image.PixelsId());
    if (found != m_viewImages.end())
        return &found->second;
    if (m_viewImages.size() >= kMaxCachedViewImages) {
        for (auto& entry : m_viewImages)
            glDeleteTextures(1, &entry.second.name);
        m_viewImages.clear();
    }
    Texture texture{Upload(image.Width(), image.Height(), image.Pixels().data(), false),
                    static_cast<double>(image.Width()), static_cast<double>(image.Height())};
    return &(m_viewImages[image.PixelsId()] = texture);
}

const OverlayDrawer::Texture* OverlayDrawer::SurfaceTexture(uint64_t surfaceId, const ui::Image& image)
{
    // Marks the surface as used; without this its texture would be deleted at the end of the same
    // frame.
    m_drawnSurfaces.insert(surfaceId);
    Surface& surface = m_surfaces[surfaceId];
    // Uploads again only when the pixels differ, deleting the old texture first, so a surface that
    // repaints often does not fill the shared image cache.
    if (surface.pixelsId != image.PixelsId()) {
        if (surface.texture.name)
            glDeleteTextures(1, &surface.texture.name);
        surface.texture = {Upload(image.Width(), image.Height(), image.Pixels().data(), false),
                           static_cast<double>(image.Width()), static_cast<double>(image.Height())};
        surface.pixelsId = image.PixelsId();
    }
    return &surface.texture;
}

void OverlayDrawer::DropUnusedSurfaces()
{
    for (auto it = m_surfaces.begin(); it != m_surfaces.end();) {
        if (m_drawnSurfaces.count(it->first)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture.name);
        // Erasing returns the next entry, so the loop steps forward itself only for entries it
        // keeps. A surface that comes back later is uploaded anew.
        it = m_surfaces.erase(it);
    }
}

unsigned OverlayDrawer::Upload(int width, int height, const uint8_t* pixels, bool alphaOnly)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mipmaps; with none uploaded the texture would be
    // incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from blending the opposite edge into the border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed: an alpha bitmap 5 pixels wide has 5 bytes a row, where the default
    // alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = alphaOnly ? GL_ALPHA : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return name;
}

} // namespace port
