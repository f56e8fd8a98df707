/*
 * Builds and places a panel with an icon and a message for a page that could not be loaded.
 * LayoutSubviews creates the parts and hands over to PlaceContent, which only moves them. A
 * rotation calls PlaceContent again with the new size, so both paths share one set of rules.
 */
#include "sdk/notices/CVPopupErrorView.h"

#include "port/plist/ResourceBundle.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"

using port::ui::Color;
using port::ui::Rect;
using port::ui::Size;

namespace {

constexpr const char* kIconName = "CVPopupResources.bundle/images/ImageIconNotShow";
// Room kept under the icon for the message.
constexpr double kMessageRoom = 50;
constexpr double kMessageMargin = 10;
constexpr double kMessageHeight = 50;

} // namespace

CVPopupErrorView::CVPopupErrorView(const Rect& frame)
    : View(frame), m_posX(frame.x), m_posY(frame.y), m_size{frame.width, frame.height}
{
    SetBackgroundColor(Color::Clear());
}

void CVPopupErrorView::LayoutSubviews()
{
    m_errorView = std::make_shared<port::ui::View>(Rect::Make(0, 0, m_size.width, m_size.height));
    m_errorView->SetBackgroundColor(Color::White());
    AddSubview(m_errorView);

    std::shared_ptr<const port::ui::Image> icon = port::ui::Image::Named(kIconName);
    m_errorImageView = std::make_shared<port::ui::ImageView>();
    m_errorImageView->SetImage(icon);
    // The icon takes its picture's size here because PlaceContent reads that size back from the
    // frame. A missing picture gives an empty frame, and the message is still placed.
    m_errorImageView->SetFrame(Rect::Make(0, 0, icon ? icon->Width() : 0, icon ? icon->Height() : 0));
    m_errorView->AddSubview(m_errorImageView);

    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named(kBundleName);
    m_errorLabel = std::make_shared<port::ui::Label>();
    m_errorLabel->SetBackgroundColor(Color::Clear());
    m_errorLabel->SetText(bundle ? bundle->Text("CVPopupNetworkError") : "");
    m_errorLabel->SetFont(port::ui::Font::System(16));
    m_errorLabel->SetTextColor(Color::Rgb255(57, 45, 45));
    m_errorLabel->SetAlignment(port::ui::TextAlignment::Center);
    m_errorLabel->SetWrapsWords(true);
    m_errorLabel->SetNumberOfLines(0);
    m_errorView->AddSubview(m_errorLabel);

    PlaceContent(m_size);
}

void CVPopupErrorView::deviceOrientationDidChange(const Rect& frame)
{
    SetFrame(frame);
    // Without the panel there is no icon or label yet, and PlaceContent would use null pointers.
    if (!m_errorView)
        return;
    m_errorView->SetFrame(Rect::Make(0, 0, frame.width, frame.height));
    PlaceContent({frame.width, frame.height});
}

void CVPopupErrorView::PlaceContent(const Size& size)
{
    const Rect icon = m_errorImageView->Frame();
    // Icon and message room are centred together. On a 320 x 400 panel a 100 x 80 icon gets y =
    // (400 - 80 - 50) / 2 = 135, and the message starts at 225, 300 wide.
    const double iconY = (size.height - icon.height - kMessageRoom) / 2;
    m_errorImageView->SetFrame(Rect::Make((size.width - icon.width) / 2, iconY, icon.width, icon.height));
    m_errorLabel->SetFrame(Rect::Make(kMessageMargin, iconY + icon.height + kMessageMargin,
                                      size.width - 2 * kMessageMargin, kMessageHeight));
}
