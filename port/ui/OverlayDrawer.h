#pragma once
// Draws the window backend's overlays with GL ES 1.1 quads in view pixels over whatever
// the frame drew: the text fields, then the view layer's draw list (fills, images with
// their caps, image animations, web pages, texts, spinners; the alerts come last in it).
// Textures (texts from the system-font rasteriser, images) are made on the calling thread
// and cached; a surface (a web page) keeps one texture, uploaded again when its picture
// changed and deleted once the surface is no longer drawn. The GL state it changes is put
// back afterwards.
// Contract: one drawing thread with a current context; no SDL.

#include "port/ui/TextFieldOverlay.h"
#include "port/ui/views/DrawItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace port {

struct OverlayScene {
    ui::DrawList views;
    // Attached fields only.
    std::vector<TextFieldOverlay> textFields;
    double viewWidth = 0;
    double viewHeight = 0;
    double scale = 1;
};

class OverlayDrawer {
  public:
    static OverlayDrawer& Instance();

    void Draw(const OverlayScene& scene);
    // Forgets every cached texture without deleting it: the GL context it was made in is gone.
    void ForgetTextures();

  private:
    struct Texture {
        unsigned name = 0;
        double width = 0; // points
        double height = 0;
    };
    struct Color {
        float r, g, b, a;
    };

    void DrawSpinner(const OverlayRect& frame, const Color& color);
    void DrawTextField(const TextFieldOverlay& field);
    void DrawView(const ui::DrawItem& item);
    void DrawViewImage(const ui::DrawItem& item);
    void DrawViewText(const ui::DrawItem& item);

    void Fill(const OverlayRect& rect, const Color& color);
    void DrawTexture(const Texture& texture, const OverlayRect& rect, const Color& tint);
    // The image in nine patches: the corners keep their size, the middle stretches.
    void DrawCapped(const Texture& texture, const OverlayRect& rect, double leftCap, double topCap, const Color& tint);
    void DrawText(const std::string& text, const OverlayRect& box, float size, const Color& color, int alignment,
                  const char* fontName = nullptr);
    const Texture* TextTexture(const std::string& text, const OverlayRect& box, float size, int alignment,
                               const char* fontName);
    const Texture* ViewImageTexture(const ui::Image& image);
    const Texture* SurfaceTexture(uint64_t surfaceId, const ui::Image& image);
    void DropUnusedSurfaces();
    void SetClip(const ui::DrawItem& item);
    unsigned Upload(int width, int height, const uint8_t* pixels, bool alphaOnly);

    double m_scale = 1;
    double m_viewWidth = 0;
    double m_viewHeight = 0;
    std::map<std::string, Texture> m_texts;
    // The view layer's images, by the id of their pixels.
    std::map<uint64_t, Texture> m_viewImages;
    struct Surface {
        Texture texture;
        uint64_t pixelsId = 0;
    };
    std::map<uint64_t, Surface> m_surfaces;
    std::set<uint64_t> m_drawnSurfaces;
};

} // namespace port
