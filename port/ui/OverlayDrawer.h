#pragma once
// Draws the window backend's overlays with GL ES 1.1 quads in view pixels over whatever
// the frame drew: the text fields, the shown web views (panel, URL, "open in browser"
// button, close button images), then the view layer's draw list (fills, images with
// their caps, image animations, texts, spinners; the alerts come last in it). Textures
// (texts from the system-font rasteriser, images) are made on the calling thread and
// cached. The GL state it changes is put back afterwards.
// Contract: one drawing thread with a current context; no SDL.

#include "port/ui/DialogOverlays.h"
#include "port/ui/TextFieldOverlay.h"
#include "port/ui/views/DrawItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace port {

struct OverlayScene {
    std::vector<WebViewOverlay> webViews;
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
    void DrawWebView(const WebViewOverlay& view);
    void DrawTextField(const TextFieldOverlay& field);
    void DrawButton(const OverlayRect& rect, const std::string& caption);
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
    const Texture* ImageTexture(const std::string& name);
    const Texture* ViewImageTexture(const ui::Image& image);
    void SetClip(const ui::DrawItem& item);
    unsigned Upload(int width, int height, const uint8_t* pixels, bool alphaOnly);

    double m_scale = 1;
    double m_viewWidth = 0;
    double m_viewHeight = 0;
    std::map<std::string, Texture> m_texts;
    // Bundle images by name; null entries remember images that are missing.
    std::map<std::string, std::shared_ptr<const ui::Image>> m_images;
    // The view layer's images, by the id of their pixels.
    std::map<uint64_t, Texture> m_viewImages;
};

} // namespace port
