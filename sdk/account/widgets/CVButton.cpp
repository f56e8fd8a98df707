/*
 * Dresses a button by type and forwards its touches to a target. The tag set along with the look
 * is what the target later reads to tell Close from Reload.
 */
#include "sdk/account/widgets/CVButton.h"

#include "port/ui/views/TextMeasure.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVSignResources.h"

namespace {

constexpr double kTitleSize = 17;
constexpr double kTitlePadding = 10;

} // namespace

std::shared_ptr<CVButton> CVButton::initWithType_target(int type, Target* target)
{
    auto button = std::make_shared<CVButton>();
    if (type == kReload)
        button->makeNavigationRefreshButton();
    else if (type == kClose)
        button->makeNavigationBackButton();
    // The target is held as a bare pointer, so it must outlive the button's last touch; null is
    // accepted and makes touches do nothing.
    button->AddAction([target](port::ui::Button& sender) {
        if (target)
            target->buttonPressed(static_cast<CVButton&>(sender));
    });
    return button;
}

void CVButton::makeNavigationBackButton()
{
    MakeNavigationButton("CVStringClose", kClose, __LINE__);
}

void CVButton::makeNavigationRefreshButton()
{
    MakeNavigationButton("CVStringReload", kReload, __LINE__);
}

// The caller passes its own __LINE__, so the resource lookup names the method that asked. The
// title is measured in the font just set: 40 points of text give a frame 50 wide.
void CVButton::MakeNavigationButton(const char* titleKey, int tag, int line)
{
    using port::ui::Color;
    const CVSignResources strings("CVButton", line);
    const std::string title = strings.text(titleKey);
    const bool companion = CVSign::isEveryCorvaneApp();
    SetTitle(title, State::Normal);
    SetTitleColor(companion ? Color::White() : Color::DarkText(), State::Normal);
    SetTitleColor(companion ? Color::Rgb255(224, 75, 82) : Color::Rgb255(85, 79, 67), State::Highlighted);
    const port::ui::Font font = port::ui::Font::System(kTitleSize);
    SetTitleFont(font);
    SetTag(tag);
    const port::ui::Size size = port::ui::TextMeasure::LineSize(title, font);
    SetFrame(port::ui::Rect::Make(0, 0, size.width + kTitlePadding, size.height));
}
