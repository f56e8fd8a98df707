#pragma once
// The bar above a navigation controller's top screen: a bar colour (the bar tint from
// system version 7 on; before that the tint colour, else the background colour), an
// optional background image and shadow image, the top item's title drawn with the title
// text attributes (or its title view), and the item's left and right custom views as
// subviews at the edges. Taps on the bar itself reach its tap recognisers. One
// application-wide bar look runs on every bar just before it is drawn.

#include "port/ui/views/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace port {
namespace ui {

class Image;
class NavigationItem;

class NavigationBar : public View {
  public:
    static constexpr double kPortraitHeight = 44;
    static constexpr double kLandscapeHeight = 32;

    struct TitleAttributes {
        Font font = Font::BoldSystem(17);
        Color color = Color::Black();
        Color shadowColor;
        Point shadowOffset;
    };
    using BarLook = std::function<void(NavigationBar& bar)>;

    // The application-wide look (empty for none).
    static void SetBarLook(BarLook look);

    const Color& TintColor() const { return m_tintColor; }
    void SetTintColor(const Color& color);
    const Color& BarTintColor() const { return m_barTintColor; }
    void SetBarTintColor(const Color& color);
    bool IsTranslucent() const { return m_translucent; }
    void SetTranslucent(bool translucent) { m_translucent = translucent; }
    const std::shared_ptr<const Image>& BackgroundImage() const { return m_backgroundImage; }
    void SetBackgroundImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<const Image>& ShadowImage() const { return m_shadowImage; }
    void SetShadowImage(std::shared_ptr<const Image> image);
    const TitleAttributes& TitleTextAttributes() const { return m_titleAttributes; }
    void SetTitleTextAttributes(const TitleAttributes& attributes);
    void AddTapRecognizer(std::function<void()> onTap);

    // The colour the bar is filled with.
    Color BarColor() const;
    const std::shared_ptr<NavigationItem>& TopItem() const { return m_item; }
    void ShowItem(const std::shared_ptr<NavigationItem>& item);

    // Runs the bar look and places the item's views.
    void WillDraw() override;
    void AppendDrawing(DrawList& list, const DrawContext& context) const override;
    void TouchesBegan(const Point& point) override;
    void TouchesMoved(const Point& point) override;
    void TouchesEnded(const Point& point) override;
    void TouchesCancelled(const Point& point) override;

    ~NavigationBar() override;

  private:
    void PlaceItemViews();
    void Place(const std::shared_ptr<View>& view, double x);

    Color m_tintColor;
    Color m_barTintColor;
    bool m_translucent = true;
    std::shared_ptr<const Image> m_backgroundImage;
    std::shared_ptr<const Image> m_shadowImage;
    TitleAttributes m_titleAttributes;
    std::vector<std::function<void()>> m_tapRecognizers;
    std::shared_ptr<NavigationItem> m_item;
    std::vector<std::shared_ptr<View>> m_itemViews;
};

} // namespace ui
} // namespace port
