#pragma once
// A control with a title, title colour, image and background image per state (normal,
// highlighted; a state without its own value shows the normal one) and a title font. It
// is highlighted while a touch that began on it stays inside, and calls its actions with
// itself when that touch ends inside (touch-up-inside). Subclasses carry their own data
// and are told apart with dynamic_cast.

#include "port/ui/views/Font.h"
#include "port/ui/views/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace port {
namespace ui {

class Image;

class Button : public View {
  public:
    enum class State { Normal = 0, Highlighted = 1 };
    using Action = std::function<void(Button& sender)>;

    Button() = default;
    explicit Button(const Rect& frame);

    void SetTitle(const std::string& title, State state);
    std::string Title(State state) const;
    void SetTitleColor(const Color& color, State state);
    Color TitleColor(State state) const;
    void SetImage(std::shared_ptr<const Image> image, State state);
    std::shared_ptr<const Image> GetImage(State state) const;
    void SetBackgroundImage(std::shared_ptr<const Image> image, State state);
    std::shared_ptr<const Image> BackgroundImage(State state) const;
    const Font& TitleFont() const { return m_titleFont; }
    void SetTitleFont(const Font& font);

    // Adds an action for touch-up-inside.
    void AddAction(Action action);
    bool IsHighlighted() const { return m_highlighted; }
    State CurrentState() const { return m_highlighted ? State::Highlighted : State::Normal; }
    // What shows now.
    std::string CurrentTitle() const { return Title(CurrentState()); }

    void TouchesBegan(const Point& point) override;
    void TouchesMoved(const Point& point) override;
    void TouchesEnded(const Point& point) override;
    void TouchesCancelled(const Point& point) override;

    void AppendDrawing(DrawList& list, const DrawContext& context) const override;

  private:
    struct StateLook {
        bool hasTitle = false;
        std::string title;
        bool hasTitleColor = false;
        Color titleColor;
        std::shared_ptr<const Image> image;
        std::shared_ptr<const Image> backgroundImage;
    };

    StateLook& Look(State state) { return m_looks[static_cast<int>(state)]; }
    const StateLook& Look(State state) const { return m_looks[static_cast<int>(state)]; }
    void SetHighlighted(bool highlighted);

    StateLook m_looks[2];
    Font m_titleFont = Font::System(15);
    std::vector<Action> m_actions;
    bool m_highlighted = false;
};

} // namespace ui
} // namespace port
