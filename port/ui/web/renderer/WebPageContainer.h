#pragma once
// litehtml's view of our platform for a page renderer: fonts are DejaVu Sans and its bold and
// italic forms through the one text rasteriser (kept across pages, since
// litehtml measures text while parsing), fills, borders, list markers and images are
// painted into the WebCanvas handed to BeginPaint, at the painting scale; images come
// from the renderer's image cache; a clicked link's address is kept for the painter.
// Layout works in points, painting in pixels (points times the scale).
// Contract: the renderer's thread.

#include "port/ui/views/ViewTypes.h"

#include <litehtml/litehtml.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace port {
namespace ui {

class Image;
class WebCanvas;
class WebImageCache;

class WebPageContainer : public litehtml::document_container {
  public:
    explicit WebPageContainer(WebImageCache& images);
    virtual ~WebPageContainer();

    // The page's address: the base of relative addresses until the page names another.
    void SetPageUrl(const std::string& url);
    void SetViewport(const Size& viewport) { m_viewport = viewport; }
    void BeginPaint(WebCanvas& canvas, double scale);
    void EndPaint();
    // The absolute address of the link clicked since the last call; "" for none.
    std::string TakeClickedLink();
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseUrl, bool redrawOnReady) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseUrl, litehtml::size& size) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& background) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& drawPos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* baseUrl) override;
    void link(const std::shared_ptr<litehtml::document>& document, const litehtml::element::ptr& element) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& element) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform transform) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseUrl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool validX,
                  bool validY) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tagName,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& document) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

  private:
    struct Font {
        std::string pattern;
        int size = 0;
        unsigned decoration = 0;
        litehtml::font_metrics metrics;
        // The rasteriser's metrics at the painting scale.
        double metricsScale = 0;
        float pixelAscender = 0;
        float pixelLineHeight = 0;
    };

    Font* FontOf(litehtml::uint_ptr font) const;
    // An address of the page made absolute; "" when it cannot be.
    std::string Absolute(const std::string& address, const char* baseUrl = nullptr) const;
    std::shared_ptr<const Image> ImageOf(const std::string& src, const char* baseUrl) const;
    void FillPoints(const litehtml::position& pos, const litehtml::web_color& color);
    // The glyphs of a text run that show inside the clip, the run starting `left` pixels in.
    void DrawRun(const Font& font, const char* text, float pixelSize, int left, int baseline,
                 const litehtml::web_color& color);
    void DrawDecoration(const Font& font, const litehtml::web_color& color, const litehtml::position& pos,
                        int baseline);
    void DrawBackgroundImage(const Image& image, const litehtml::background_paint& background);
    // A coordinate of the page was held to the limit: one line per page.
    void NoteHeldToLimits();
    // Points held within the coordinate limit.
    int Held(int points);
    litehtml::position Held(const litehtml::position& pos);

    WebImageCache& m_images;
    std::vector<std::unique_ptr<Font>> m_fonts;
    std::map<std::string, litehtml::uint_ptr> m_fontsByKey;
    std::string m_pageUrl;
    std::string m_baseUrl;
    Size m_viewport;
    WebCanvas* m_canvas = nullptr;
    double m_scale = 1;
    std::string m_clickedLink;
    bool m_heldToLimits = false;
};

} // namespace ui
} // namespace port
