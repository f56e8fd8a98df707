#pragma once
// Draws the window backend's overlays with GL ES 1.1 quads in view pixels over whatever
// the frame drew: the text fields, the indicator, the shown web views (panel, URL, "open
// in browser" button, close button images), then the alerts. Textures (texts from the system-font
// rasteriser, the "loading" images and button images from the bundle) are made on the
// calling thread and cached. The GL state it changes is put back afterwards.
// Contract: one drawing thread with a current context; no SDL.

#include "port/ui/DialogOverlays.h"
#include "port/ui/TextFieldOverlay.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace port {

struct OverlayScene {
    IndicatorOverlay indicator;
    std::vector<WebViewOverlay> webViews;
    std::vector<AlertOverlay> alerts;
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

    void DrawIndicator(const IndicatorOverlay& indicator);
    void DrawSpinner(const OverlayRect& frame);
    void DrawLoadingImages();
    void DrawWebView(const WebViewOverlay& view);
    void DrawAlert(const AlertOverlay& alert);
    void DrawTextField(const TextFieldOverlay& field);
    void DrawButton(const OverlayRect& rect, const std::string& caption);

    void Fill(const OverlayRect& rect, const Color& color);
    void DrawTexture(const Texture& texture, const OverlayRect& rect, const Color& tint);
    void DrawText(const std::string& text, const OverlayRect& box, float size, const Color& color, int alignment);
    const Texture* TextTexture(const std::string& text, const OverlayRect& box, float size, int alignment);
    const Texture* ImageTexture(const std::string& name);
    unsigned Upload(int width, int height, const uint8_t* pixels, bool alphaOnly);

    double m_scale = 1;
    double m_viewWidth = 0;
    double m_viewHeight = 0;
    std::map<std::string, Texture> m_texts;
    // Null entries remember images that are missing.
    std::map<std::string, std::unique_ptr<Texture>> m_images;
};

} // namespace port
