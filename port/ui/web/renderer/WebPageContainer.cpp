/*
 * Answers litehtml's callbacks for one page at a time: it measures text and pictures for layout,
 * and paints onto a WebCanvas. Layout works in points; the drawing callbacks hold those
 * coordinates to a limit, then multiply them by the paint scale to get pixels. SetPageUrl comes
 * before a page's callbacks, since picture and link addresses are resolved against it. Painting
 * happens between BeginPaint and EndPaint, and outside them the drawing callbacks return at once.
 * Pictures come from the shared WebImageCache and may be absent, while a clicked link is stored
 * until TakeClickedLink collects it.
 */
#include "port/ui/web/renderer/WebPageContainer.h"

#include "port/core/PlatformLog.h"
#include "port/core/Screen.h"
#include "port/graphics/TextRasterizer.h"
#include "port/net/UrlText.h"
#include "port/ui/views/Image.h"
#include "port/ui/web/renderer/WebCanvas.h"
#include "port/ui/web/renderer/WebImageCache.h"

#include <algorithm>

#include <cctype>
#include <cmath>

namespace port {
namespace ui {
namespace {

// The one family used for measuring and drawing, whatever family a page names.
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr int kDefaultFontSize = 16;
// Weights from here up draw bold: 700 does, 500 does not.
constexpr int kBoldWeight = 600;
constexpr int kColorBits = 8;
constexpr int kResolution = 96;

WebCanvas::Color ColorOf(const litehtml::web_color& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

// litehtml hands over plain ints, which hostile styles push to the ends of their range
// (a border of 2147483647px arrives as -2147483648); held within this many points, a sum
// of two stays an int.
constexpr int kCoordinateLimit = 1 << 24;

int Pixel(double points, double scale)
{
    return static_cast<int>(std::lround(points * scale));
}

WebCanvas::Box PixelsOf(const litehtml::position& pos, double scale)
{
    // The edges are rounded, not the sizes, so boxes that touch in points also touch in pixels. At
    // scale 1.5, a box at 1 of width 1 covers 2 to 3, and its neighbour at 2 covers 3 to 5, with
    // no gap or overlap.
    const int left = Pixel(pos.x, scale);
    const int top = Pixel(pos.y, scale);
    return {left, top, Pixel(pos.x + pos.width, scale) - left, Pixel(pos.y + pos.height, scale) - top};
}

// The glyphs of a text run that show between `left` and `right` (pixels), with a margin of
// `margin` for what a glyph draws past its advance, and where they start.
struct RunPart {
    std::string text;
    double left = 0;
};

// Walks the text one code point at a time, adding up advances, so that a very long run needs a
// bitmap only about as wide as the clip. With glyphs 10 wide, a run starting at 0, a view from 100
// to 200 and a margin of 20, the part starts at x = 70 and its last glyph starts at 220.
RunPart VisiblePart(const char* text, const char* fontName, float pixelSize, double runLeft, double left, double right,
                    double margin)
{
    RunPart part;
    double x = runLeft;
    for (const char* at = text; *at && x <= right + margin;) {
        const char* next = at + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. The closing zero does not match,
        // so the scan stops at the end of the text.
        while ((static_cast<unsigned char>(*next) & 0xC0) == 0x80)
            ++next;
        const std::string glyph(at, next);
        const double advance = TextRasterizer::Advance(glyph.c_str(), fontName, pixelSize);
        if (x + advance + margin >= left) {
            // Only the first glyph kept sets the start; the later ones follow it.
            if (part.text.empty())
                part.left = x;
            part.text += glyph;
        }
        x += advance;
        at = next;
    }
    return part;
}

// Tells runs of spaces and tabs, which need no glyph bitmap but may still carry an underline.
bool IsBlank(const char* text)
{
    for (const char* c = text; *c; ++c)
        if (*c != ' ' && *c != '\t')
            return false;
    return true;
}

} // namespace

WebPageContainer::WebPageContainer(WebImageCache& images) : m_images(images) {}

WebPageContainer::~WebPageContainer() = default;

void WebPageContainer::SetPageUrl(const std::string& url)
{
    m_pageUrl = url;
    // Until the page names a base of its own, addresses resolve against the page.
    m_baseUrl = url;
    m_heldToLimits = false;
}

void WebPageContainer::NoteHeldToLimits()
{
    // One log line per page: a page past the limits would otherwise write one for each value held.
    if (m_heldToLimits)
        return;
    m_heldToLimits = true;
    PlatformLog::Write("WebPageContainer : the page reaches past the layout limits; it is held to them");
}

int WebPageContainer::Held(int points)
{
    // For example, 2147483647 becomes 16777216, and the right edge of a held box is then at most
    // 33554432, well inside an int.
    const int held = std::clamp(points, -kCoordinateLimit, kCoordinateLimit);
    if (held != points)
        NoteHeldToLimits();
    return held;
}

litehtml::position WebPageContainer::Held(const litehtml::position& pos)
{
    return litehtml::position(Held(pos.x), Held(pos.y), Held(pos.width), Held(pos.height));
}

void WebPageContainer::BeginPaint(WebCanvas& canvas, double scale)
{
    // The canvas is borrowed and has to outlive the painting; EndPaint forgets it.
    m_canvas = &canvas;
    m_scale = scale;
}

void WebPageContainer::EndPaint()
{
    m_canvas = nullptr;
}

std::string WebPageContainer::TakeClickedLink()
{
    std::string link;
    // The swap empties the stored link, so one click is reported once.
    link.swap(m_clickedLink);
    return link;
}

WebPageContainer::Font* WebPageContainer::FontOf(litehtml::uint_ptr font) const
{
    // Handles are positions in m_fonts plus one, which leaves 0 to mean no font.
    if (font == 0 || font > m_fonts.size())
        return nullptr;
    return m_fonts[font - 1].get();
}

// Returns the same handle for the same style, size and decoration. Bold italic at size 16 without
// decoration has the key "DejaVu Sans:bold:italic/16/0". The metrics are taken at the point size,
// so layout does not depend on the paint scale.
litehtml::uint_ptr WebPageContainer::create_font(const litehtml::tchar_t*, int size, int weight,
                                                 litehtml::font_style italic, unsigned int decoration,
                                                 litehtml::font_metrics* fm)
{
    std::string pattern = kFontFamily;
    if (weight >= kBoldWeight)
        pattern += ":bold";
    if (italic == litehtml::fontStyleItalic)
        pattern += ":italic";
    const std::string key = pattern + "/" + std::to_string(size) + "/" + std::to_string(decoration);
    auto found = m_fontsByKey.find(key);
    if (found == m_fontsByKey.end()) {
        auto font = std::make_unique<Font>();
        font->pattern = pattern;
        font->size = size;
        font->decoration = decoration;
        const TextRasterMetrics metrics = TextRasterizer::Metrics(pattern.c_str(), static_cast<float>(size));
        font->metrics.ascent = static_cast<int>(std::lround(metrics.ascender));
        font->metrics.descent = static_cast<int>(std::lround(metrics.descender));
        font->metrics.height = static_cast<int>(std::lround(metrics.lineHeight));
        font->metrics.x_height = static_cast<int>(std::lround(metrics.xHeight));
        // Asks litehtml to send the spaces too, so that an underline runs on across the gaps
        // between words.
        font->metrics.draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
        m_fonts.push_back(std::move(font));
        // The size after the push is the new font's one-based handle. Fonts are never removed from
        // the list, so handles given out earlier stay valid.
        found = m_fontsByKey.emplace(key, m_fonts.size()).first;
    }
    if (fm)
        *fm = FontOf(found->second)->metrics;
    return found->second;
}

void WebPageContainer::delete_font(litehtml::uint_ptr)
{
    // Fonts stay for the view's later pages.
}

int WebPageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font)
{
    const Font* record = FontOf(font);
    if (!record || !text)
        return 0;
    // Measured at the point size, like the metrics, so that line breaks are the same at every
    // scale.
    return static_cast<int>(
        std::lround(TextRasterizer::Advance(text, record->pattern.c_str(), static_cast<float>(record->size))));
}

void WebPageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                                 litehtml::web_color color, const litehtml::position& given)
{
    const litehtml::position pos = Held(given);
    Font* record = FontOf(font);
    if (!record || !text || !m_canvas)
        return;
    const float pixelSize = static_cast<float>(record->size * m_scale);
    // Metrics at the pixel size are kept with the font and measured again only when the scale
    // changes. DrawRun reads them, so this has to come before it.
    if (record->metricsScale != m_scale) {
        const TextRasterMetrics metrics = TextRasterizer::Metrics(record->pattern.c_str(), pixelSize);
        record->pixelAscender = metrics.ascender;
        record->pixelLineHeight = metrics.lineHeight;
        record->metricsScale = m_scale;
    }
    // The baseline lies the descent above the box's bottom: a bottom at 30 and a descent of 4 give
    // pixel 52 at scale 2.
    const int baseline = Pixel(pos.bottom() - record->metrics.descent, m_scale);
    if (!IsBlank(text))
        DrawRun(*record, text, pixelSize, Pixel(pos.x, m_scale), baseline, color);
    // Drawn for blank runs as well, which is what joins the underline between words.
    DrawDecoration(*record, color, pos, baseline);
}

// Draws the glyphs into a coverage bitmap of their own and blends the colour through it. Expects a
// canvas and the font's pixel metrics, both seen to by draw_text.
void WebPageContainer::DrawRun(const Font& font, const char* text, float pixelSize, int left, int baseline,
                               const litehtml::web_color& color)
{
    const int top = baseline - static_cast<int>(std::lround(font.pixelAscender));
    const int height = static_cast<int>(std::ceil(font.pixelLineHeight)) + 1;
    const WebCanvas::Box clip = m_canvas->Clip();
    // Runs wholly above or below the clip leave before any glyph is measured, which keeps painting
    // a small part of a long page cheap.
    if (top >= clip.y + clip.height || top + height <= clip.y || clip.width <= 0)
        return;
    // The margin is one font size on either side, so a slanted or overhanging glyph just outside
    // the clip still shows its part inside.
    const RunPart part =
        VisiblePart(text, font.pattern.c_str(), pixelSize, left, clip.x, clip.x + clip.width, pixelSize);
    if (part.text.empty())
        return;
    const int width =
        static_cast<int>(std::ceil(TextRasterizer::Advance(part.text.c_str(), font.pattern.c_str(), pixelSize))) + 2;
    // Starts at zero, so cells the rasterizer leaves alone blend nothing. The extra row and two
    // extra columns leave slack for rounding and for ink past the last advance.
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    TextRasterRequest request;
    request.utf8 = part.text.c_str();
    request.fontName = font.pattern.c_str();
    request.fontSize = pixelSize;
    request.bitmap = coverage.data();
    request.bitmapWidth = width;
    request.bitmapHeight = height;
    request.boxWidth = static_cast<float>(width);
    request.boxHeight = static_cast<float>(height);
    TextRasterizer::Draw(request);
    m_canvas->FillCoverage(static_cast<int>(std::lround(part.left)), top, coverage.data(), width, height,
                           ColorOf(color));
}

void WebPageContainer::DrawDecoration(const Font& font, const litehtml::web_color& color, const litehtml::position& pos,
                                      int baseline)
{
    // One point thick, but at least a pixel, so lines do not vanish at small scales. At scale 2
    // the underline fills the two rows that start 2 pixels below the baseline.
    const int thickness = std::max(1, Pixel(1, m_scale));
    const int left = Pixel(pos.x, m_scale);
    const int width = Pixel(pos.right(), m_scale) - left;
    // The decorations are bits, so one run may have several of these lines.
    if (font.decoration & litehtml::font_decoration_underline)
        m_canvas->Fill({left, baseline + thickness, width, thickness}, ColorOf(color));
    if (font.decoration & litehtml::font_decoration_linethrough)
        m_canvas->Fill({left, baseline - Pixel(font.metrics.x_height / 2.0, m_scale), width, thickness},
                       ColorOf(color));
    if (font.decoration & litehtml::font_decoration_overline)
        m_canvas->Fill({left, Pixel(pos.y, m_scale), width, thickness}, ColorOf(color));
}

int WebPageContainer::pt_to_px(int pt) const
{
    // 12 points give 12 * 96 / 72 = 16 pixels; the division drops fractions, so 10 points give 13.
    return pt * kResolution / 72;
}

int WebPageContainer::get_default_font_size() const
{
    return kDefaultFontSize;
}

const litehtml::tchar_t* WebPageContainer::get_default_font_name() const
{
    return kFontFamily;
}

void WebPageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker)
{
    if (!m_canvas)
        return;
    const WebCanvas::Box box = PixelsOf(Held(marker.pos), m_scale);
    if (!marker.image.empty()) {
        // A marker with a picture draws nothing until the picture has arrived; it does not fall
        // back to the bullet.
        if (std::shared_ptr<const Image> image = ImageOf(marker.image, marker.baseurl))
            m_canvas->DrawImage(*image, box);
        return;
    }
    switch (marker.marker_type) {
    case litehtml::list_style_type_disc:
        m_canvas->FillEllipse(box, ColorOf(marker.color), false, 0);
        break;
    case litehtml::list_style_type_circle:
        m_canvas->FillEllipse(box, ColorOf(marker.color), true, std::max(1, Pixel(1, m_scale)));
        break;
    case litehtml::list_style_type_square:
        m_canvas->Fill(box, ColorOf(marker.color));
        break;
    default:
        break; // numbers and letters come as text
    }
}

// Resolves in two steps: a base named by the caller, such as a style sheet's, is itself resolved
// against the page's base, and the address then against the result. An address that will not
// resolve is kept if it has a scheme of its own, and otherwise becomes empty, which the image
// cache does not fetch.
std::string WebPageContainer::Absolute(const std::string& address, const char* baseUrl) const
{
    std::string base = m_baseUrl;
    if (baseUrl && *baseUrl) {
        const std::string named = UrlText::Resolve(m_baseUrl, baseUrl);
        if (!named.empty())
            base = named;
    }
    const std::string resolved = UrlText::Resolve(base, address);
    if (!resolved.empty())
        return resolved;
    return UrlText::Scheme(address).empty() ? "" : address;
}

std::shared_ptr<const Image> WebPageContainer::ImageOf(const std::string& src, const char* baseUrl) const
{
    return m_images.Find(Absolute(src, baseUrl));
}

void WebPageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseUrl, bool)
{
    if (src)
        m_images.Request(Absolute(src, baseUrl));
}

void WebPageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseUrl,
                                      litehtml::size& size)
{
    // A picture not yet here, or failed, measures 0 by 0, so a page laid out before it arrives has
    // to be laid out again to give it its natural size.
    std::shared_ptr<const Image> image = src ? ImageOf(src, baseUrl) : nullptr;
    size.width = image ? image->Width() : 0;
    size.height = image ? image->Height() : 0;
}

// Takes points, holds them to the limit and fills nothing for a transparent colour. The callers
// check for the canvas first.
void WebPageContainer::FillPoints(const litehtml::position& pos, const litehtml::web_color& color)
{
    if (color.alpha > 0)
        m_canvas->Fill(PixelsOf(Held(pos), m_scale), ColorOf(color));
}

void WebPageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& background)
{
    if (!m_canvas)
        return;
    // The colour goes down first, so it shows through transparent pixels of the picture and stands
    // in while the picture is absent.
    FillPoints(background.clip_box, background.color);
    if (background.image.empty())
        return;
    if (std::shared_ptr<const Image> image = ImageOf(background.image, background.baseurl.c_str()))
        DrawBackgroundImage(*image, background);
}

void WebPageContainer::DrawBackgroundImage(const Image& image, const litehtml::background_paint& background)
{
    // Without a size from the style, the picture's own pixel size counts as points.
    const int width = Held(background.image_size.width > 0 ? background.image_size.width : image.Width());
    const int height = Held(background.image_size.height > 0 ? background.image_size.height : image.Height());
    if (width <= 0 || height <= 0)
        return;
    const litehtml::position clip = Held(background.clip_box);
    const bool repeatX = background.repeat == litehtml::background_repeat_repeat ||
                         background.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = background.repeat == litehtml::background_repeat_repeat ||
                         background.repeat == litehtml::background_repeat_repeat_y;
    const WebCanvas::Box clipBox = PixelsOf(clip, m_scale);
    const WebCanvas::Box tile =
        PixelsOf(litehtml::position(Held(background.position_x), Held(background.position_y), width, height), m_scale);
    // Along an axis that does not repeat, the one tile.
    WebCanvas::Box area = clipBox;
    // With repeat-x only, a clip 300 wide and a tile 20 high at y = 10 give an area 300 wide and
    // 20 high at y = 10.
    if (!repeatX) {
        area.x = tile.x;
        area.width = tile.width;
    }
    if (!repeatY) {
        area.y = tile.y;
        area.height = tile.height;
    }
    // A single tile can reach past the background's box, since the area then follows the tile; the
    // clip cuts it back.
    m_canvas->PushClip(clipBox);
    m_canvas->DrawTiled(image, tile, area);
    m_canvas->PopClip();
}

// Paints each side as a solid strip inside the box, whatever its line style, and with square
// corners. The left and right strips run the full height and come last, so an opaque side border
// covers the corners.
void WebPageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                                    const litehtml::position& drawPos, bool)
{
    if (!m_canvas)
        return;
    auto side = [this](const litehtml::border& border, const litehtml::position& strip) {
        // The styles none and hidden come first in litehtml's enum, so a greater value is one that
        // shows.
        if (border.width > 0 && border.style > litehtml::border_style_hidden)
            FillPoints(strip, border.color);
    };
    const litehtml::position p = Held(drawPos);
    const int top = Held(borders.top.width);
    const int bottom = Held(borders.bottom.width);
    const int left = Held(borders.left.width);
    const int right = Held(borders.right.width);
    side(borders.top, litehtml::position(p.x, p.y, p.width, top));
    side(borders.bottom, litehtml::position(p.x, p.bottom() - bottom, p.width, bottom));
    side(borders.left, litehtml::position(p.x, p.y, left, p.height));
    side(borders.right, litehtml::position(p.right() - right, p.y, right, p.height));
}

void WebPageContainer::set_caption(const litehtml::tchar_t*) {}

void WebPageContainer::set_base_url(const litehtml::tchar_t* baseUrl)
{
    // Resolved against the page's address and not the current base, so repeated calls do not build
    // on each other. A missing or unusable base returns to the page's address.
    const std::string named = baseUrl ? UrlText::Resolve(m_pageUrl, baseUrl) : "";
    m_baseUrl = named.empty() ? m_pageUrl : named;
}

void WebPageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&)
{
    // Linked style sheets are not fetched.
}

void WebPageContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&)
{
    // Only noted here; whoever passed the click to litehtml reads it afterwards with
    // TakeClickedLink.
    m_clickedLink = url ? Absolute(url) : "";
}

void WebPageContainer::set_cursor(const litehtml::tchar_t*) {}

void WebPageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform transform)
{
    // ASCII letters only.
    auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    // The cast matters because the C functions take no negative values other than EOF, and bytes
    // of non-ASCII text may be negative as char.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    switch (transform) {
    case litehtml::text_transform_uppercase:
        std::transform(text.begin(), text.end(), text.begin(), upper);
        break;
    case litehtml::text_transform_lowercase:
        std::transform(text.begin(), text.end(), text.begin(), lower);
        break;
    case litehtml::text_transform_capitalize:
        // Changes only the first byte of the piece given; the rest keeps its case.
        if (!text.empty())
            text[0] = upper(text[0]);
        break;
    default:
        break;
    }
}

void WebPageContainer::import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&)
{
    // Imported style sheets are not fetched.
}

void WebPageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool validX,
                                bool validY)
{
    if (!m_canvas)
        return;
    WebCanvas::Box box = PixelsOf(Held(pos), m_scale);
    // An axis that is not to be clipped takes the whole canvas. The push still cuts the box to the
    // clip outside it, so an inner element cannot widen an outer clip.
    if (!validX) {
        box.x = 0;
        box.width = m_canvas->Width();
    }
    if (!validY) {
        box.y = 0;
        box.height = m_canvas->Height();
    }
    m_canvas->PushClip(box);
}

void WebPageContainer::del_clip()
{
    // Takes back the clip of the matching set_clip. Both do nothing without a canvas, so the pairs
    // stay balanced.
    if (m_canvas)
        m_canvas->PopClip();
}

void WebPageContainer::get_client_rect(litehtml::position& client) const
{
    // The viewport in points with fractions dropped; a width of 320.5 lays out at 320.
    client = litehtml::position(0, 0, static_cast<int>(m_viewport.width), static_cast<int>(m_viewport.height));
}

std::shared_ptr<litehtml::element> WebPageContainer::create_element(const litehtml::tchar_t*,
                                                                    const litehtml::string_map&,
                                                                    const std::shared_ptr<litehtml::document>&)
{
    // Null tells litehtml to create its own element for the tag.
    return nullptr;
}

void WebPageContainer::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    // Given in points like the layout, so a style sheet's width queries compare with the width the
    // page is laid out at, not with screen pixels.
    media.width = static_cast<int>(m_viewport.width);
    media.height = static_cast<int>(m_viewport.height);
    media.device_width = static_cast<int>(Screen::PointWidth());
    media.device_height = static_cast<int>(Screen::PointHeight());
    media.color = kColorBits;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = kResolution;
}

void WebPageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture = "";
}

} // namespace ui
} // namespace port
