/*
 * Keeps one look per state, draws the look of the current state and turns touches into actions.
 * The highlighted flag alone picks the state: touches set it, and drawing reads it through getters
 * that fall back to the normal look for each property on its own. So a highlighted title colour
 * can go with the normal title and image. Setters store their value first and then call Changed().
 */
#include "port/ui/views/Button.h"

#include "port/ui/views/Image.h"

#include <cmath>

namespace port {
namespace ui {

Button::Button(const Rect& frame) : View(frame) {}

void Button::SetTitle(const std::string& title, State state)
{
    // The flag lets a state hold an empty title of its own; without it, an empty string could not
    // be told from an unset one.
    Look(state).hasTitle = true;
    Look(state).title = title;
    Changed();
}

std::string Button::Title(State state) const
{
    return Look(state).hasTitle ? Look(state).title : Look(State::Normal).title;
}

void Button::SetTitleColor(const Color& color, State state)
{
    Look(state).hasTitleColor = true;
    Look(state).titleColor = color;
    Changed();
}

Color Button::TitleColor(State state) const
{
    if (Look(state).hasTitleColor)
        return Look(state).titleColor;
    return Look(State::Normal).hasTitleColor ? Look(State::Normal).titleColor : Color::White();
}

void Button::SetImage(std::shared_ptr<const Image> image, State state)
{
    // Null removes the state's own image, and GetImage() then gives the normal one again.
    Look(state).image = std::move(image);
    Changed();
}

std::shared_ptr<const Image> Button::GetImage(State state) const
{
    return Look(state).image ? Look(state).image : Look(State::Normal).image;
}

void Button::SetBackgroundImage(std::shared_ptr<const Image> image, State state)
{
    Look(state).backgroundImage = std::move(image);
    Changed();
}

std::shared_ptr<const Image> Button::BackgroundImage(State state) const
{
    return Look(state).backgroundImage ? Look(state).backgroundImage : Look(State::Normal).backgroundImage;
}

void Button::SetTitleFont(const Font& font)
{
    m_titleFont = font;
    Changed();
}

void Button::AddAction(Action action)
{
    if (action)
        m_actions.push_back(std::move(action));
}

void Button::SetHighlighted(bool highlighted)
{
    // Moves can arrive many times during one touch; only a real change reaches Changed().
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    Changed();
}

void Button::TouchesBegan(const Point&)
{
    SetHighlighted(true);
}

void Button::TouchesMoved(const Point& point)
{
    SetHighlighted(PointInside(point));
}

void Button::TouchesEnded(const Point& point)
{
    SetHighlighted(false);
    if (!PointInside(point))
        return;
    std::shared_ptr<View> keepAlive = shared_from_this(); // an action may remove the button
    // Runs over a copy because an action may call AddAction(), which could reallocate m_actions in
    // the middle of the loop.
    const std::vector<Action> actions = m_actions;
    for (const Action& action : actions)
        action(*this);
}

void Button::TouchesCancelled(const Point&)
{
    SetHighlighted(false);
}

void Button::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    AppendBackground(list, context);
    const State state = CurrentState();
    const Color tint = Color::Rgba(1, 1, 1, context.alpha);
    if (std::shared_ptr<const Image> background = BackgroundImage(state)) {
        DrawItem item = ItemAt(DrawItem::Kind::Image, context.frame, context);
        item.image = background;
        item.color = tint;
        list.push_back(item);
    }
    if (std::shared_ptr<const Image> image = GetImage(state)) {
        Rect frame = context.frame;
        // The offsets need the button's size, so they come before width and height are
        // overwritten. A 33-point image in a 100-point button starts at floor(33.5) = 33, a
        // whole-point offset; a 105-point one starts at -3 and hangs over both sides.
        frame.x += std::floor((frame.width - image->Width()) / 2);
        frame.y += std::floor((frame.height - image->Height()) / 2);
        frame.width = image->Width();
        frame.height = image->Height();
        DrawItem item = ItemAt(DrawItem::Kind::Image, frame, context);
        item.image = image;
        item.color = tint;
        list.push_back(item);
    }
    AppendText(list, context, Title(state), m_titleFont, TitleColor(state), TextAlignment::Center, Frame().height);
}

} // namespace ui
} // namespace port
