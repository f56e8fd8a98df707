/*
 * Draws the bar and keeps the shown item's custom views as its subviews. Before drawing, WillDraw
 * runs the application-wide look on the bar and then places the item's views; AppendDrawing adds
 * the fill, the images and the title. The item calls back into PlaceItemViews on each change
 * through a listener that holds a raw pointer to the bar, so the listener is detached when another
 * item is shown or the bar is destroyed.
 */
#include "port/ui/views/NavigationBar.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/BarButtonItem.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/NavigationItem.h"

#include <algorithm>

#include <cmath>

namespace port {
namespace ui {
namespace {

constexpr double kItemMargin = 8;
constexpr double kBarTintVersion = 7.0;

NavigationBar::BarLook& AppBarLook()
{
    static NavigationBar::BarLook look;
    return look;
}

Color DefaultBarColor()
{
    return Color::Rgb255(247, 247, 247);
}

} // namespace

void NavigationBar::SetBarLook(BarLook look)
{
    AppBarLook() = std::move(look);
}

NavigationBar::~NavigationBar()
{
    // The listener captures this, and the item can outlive the bar through other owners.
    if (m_item)
        m_item->SetChangeListener(nullptr);
}

void NavigationBar::SetTintColor(const Color& color)
{
    // The look runs before each drawing, so a look that sets the same colour again must not report
    // a change every time.
    if (color == m_tintColor)
        return;
    m_tintColor = color;
    Changed();
}

void NavigationBar::SetBarTintColor(const Color& color)
{
    if (color == m_barTintColor)
        return;
    m_barTintColor = color;
    Changed();
}

void NavigationBar::SetBackgroundImage(std::shared_ptr<const Image> image)
{
    if (image == m_backgroundImage)
        return;
    m_backgroundImage = std::move(image);
    Changed();
}

void NavigationBar::SetShadowImage(std::shared_ptr<const Image> image)
{
    if (image == m_shadowImage)
        return;
    m_shadowImage = std::move(image);
    Changed();
}

void NavigationBar::SetTitleTextAttributes(const TitleAttributes& attributes)
{
    const TitleAttributes& old = m_titleAttributes;
    if (attributes.font == old.font && attributes.color == old.color && attributes.shadowColor == old.shadowColor &&
        attributes.shadowOffset.x == old.shadowOffset.x && attributes.shadowOffset.y == old.shadowOffset.y)
        return;
    m_titleAttributes = attributes;
    Changed();
}

void NavigationBar::AddTapRecognizer(std::function<void()> onTap)
{
    // An empty function would throw when TouchesEnded calls it.
    if (onTap)
        m_tapRecognizers.push_back(std::move(onTap));
}

Color NavigationBar::BarColor() const
{
    if (DeviceInfo::SystemVersionNumber() >= kBarTintVersion)
        return m_barTintColor.IsVisible() ? m_barTintColor : DefaultBarColor();
    if (m_tintColor.IsVisible())
        return m_tintColor;
    return BackgroundColor().IsVisible() ? BackgroundColor() : DefaultBarColor();
}

void NavigationBar::ShowItem(const std::shared_ptr<NavigationItem>& item)
{
    // Detached first, so the old item no longer moves this bar's views; showing the same item
    // again just attaches it anew.
    if (m_item)
        m_item->SetChangeListener(nullptr);
    m_item = item;
    if (m_item)
        m_item->SetChangeListener([this] { PlaceItemViews(); });
    PlaceItemViews();
    Changed();
}

void NavigationBar::Place(const std::shared_ptr<View>& view, double x)
{
    const Rect& frame = view->Frame();
    // Rounds down to whole points: a view 31 high in a bar 44 high gets y 6, not 6.5.
    view->SetFrame(
        Rect::Make(std::floor(x), std::floor((Frame().height - frame.height) / 2), frame.width, frame.height));
    if (view->Superview() != this)
        AddSubview(view);
    m_itemViews.push_back(view);
}

void NavigationBar::PlaceItemViews()
{
    // The old list is kept to tell which views dropped out; views still in use stay subviews
    // throughout instead of being removed and added again.
    const std::vector<std::shared_ptr<View>> previous = m_itemViews;
    m_itemViews.clear();
    if (m_item) {
        if (m_item->LeftBarButtonItem() && m_item->LeftBarButtonItem()->CustomView())
            Place(m_item->LeftBarButtonItem()->CustomView(), kItemMargin);
        if (m_item->RightBarButtonItem() && m_item->RightBarButtonItem()->CustomView()) {
            const std::shared_ptr<View>& right = m_item->RightBarButtonItem()->CustomView();
            Place(right, Frame().width - kItemMargin - right->Frame().width);
        }
        if (m_item->TitleView())
            Place(m_item->TitleView(), (Frame().width - m_item->TitleView()->Frame().width) / 2);
    }
    // A dropped view that has since moved to another parent is left there.
    for (const std::shared_ptr<View>& view : previous)
        if (std::find(m_itemViews.begin(), m_itemViews.end(), view) == m_itemViews.end() && view->Superview() == this)
            view->RemoveFromSuperview();
}

void NavigationBar::WillDraw()
{
    if (AppBarLook())
        AppBarLook()(*this);
    // Comes after the look, which may change the item or the bar, and picks up a bar width changed
    // since the last placing.
    PlaceItemViews();
}

void NavigationBar::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    DrawItem fill = ItemAt(DrawItem::Kind::Fill, context.frame, context);
    fill.color = BarColor();
    fill.color.alpha *= context.alpha;
    list.push_back(fill);
    const Color tint = Color::Rgba(1, 1, 1, context.alpha);
    if (m_backgroundImage && !m_backgroundImage->IsEmpty()) {
        DrawItem image = ItemAt(DrawItem::Kind::Image, context.frame, context);
        image.image = m_backgroundImage;
        image.color = tint;
        list.push_back(image);
    }
    if (m_shadowImage && !m_shadowImage->IsEmpty()) {
        // Hangs below the bar, outside its frame: a bar at y 0 and 44 high has its shadow image
        // start at y 44.
        DrawItem shadow = ItemAt(DrawItem::Kind::Image,
                                 Rect::Make(context.frame.x, context.frame.y + context.frame.height,
                                            context.frame.width, m_shadowImage->Height()),
                                 context);
        shadow.image = m_shadowImage;
        shadow.color = tint;
        list.push_back(shadow);
    }
    if (!m_item || m_item->TitleView() || m_item->Title().empty())
        return;
    const size_t before = list.size();
    AppendText(list, context, m_item->Title(), m_titleAttributes.font, m_titleAttributes.color, TextAlignment::Center,
               context.frame.height);
    // If AppendText adds nothing, the last entry is still the fill or an image, which must not get
    // the title's shadow.
    if (list.size() > before) {
        list.back().shadowColor = m_titleAttributes.shadowColor;
        list.back().shadowColor.alpha *= context.alpha;
        list.back().shadowOffset = m_titleAttributes.shadowOffset;
    }
}

void NavigationBar::TouchesBegan(const Point&) {}

void NavigationBar::TouchesMoved(const Point&) {}

void NavigationBar::TouchesEnded(const Point& point)
{
    if (!PointInside(point))
        return;
    // A tap callback may drop the last reference to the bar or add recognisers while the loop
    // runs, hence the extra reference and the copied list. Recognisers added during a tap run from
    // the next one.
    std::shared_ptr<View> keepAlive = shared_from_this();
    const std::vector<std::function<void()>> recognizers = m_tapRecognizers;
    for (const std::function<void()>& onTap : recognizers)
        onTap();
}

void NavigationBar::TouchesCancelled(const Point&) {}

} // namespace ui
} // namespace port
