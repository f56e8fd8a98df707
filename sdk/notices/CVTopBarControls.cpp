/*
 * Creates and lays out a bar of controls over a web view, and works out how much of the screen the
 * overlay holding them takes. Build comes first, because Style, Place, ShowBack and HideBack use
 * the controls it creates without checking for them. The two overlay placements return a page
 * height, which is the figure Place needs to size the web view. The turn observer is separate from
 * the controls, with one registration at a time.
 */
#include "sdk/notices/CVTopBarControls.h"

#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NotificationCenter.h"
#include "port/ui/web/WebView.h"
#include "sdk/notices/CVOverlayGeometry.h"

#include <initializer_list>

using port::ui::Application;
using port::ui::Button;
using port::ui::Rect;

namespace {

// The two names are appended to the folder as they are, so the folder must end with its slash.
void SetButtonImages(Button& button, const std::string& folder, const char* normal, const char* touched)
{
    button.SetBackgroundImage(port::ui::Image::Named(folder + normal), Button::State::Normal);
    button.SetBackgroundImage(port::ui::Image::Named(folder + touched), Button::State::Highlighted);
}

// Fits a plain step to the button's action type by dropping the button argument; an empty step
// makes a button that does nothing.
Button::Action Run(std::function<void()> action)
{
    return [action = std::move(action)](Button&) {
        if (action)
            action();
    };
}

// The screen's size with the long side across in any orientation but portrait.
port::ui::Size OrientedScreen()
{
    return CVOverlayGeometry::Oriented(Application::MainScreenBounds());
}

// A shown status bar takes 20 points: a screen height of 480 gives 460.
double PageHeightOf(double height)
{
    return Application::IsStatusBarHidden() ? height : height - CVTopBarControls::kStatusBarHeight;
}

} // namespace

CVTopBarControls::~CVTopBarControls()
{
    // The web view is shared and may outlive this object, so its delegate is cleared; the pointer
    // is null if Build never ran.
    StopObservingTurns();
    if (m_webView)
        m_webView->SetDelegate(nullptr);
}

void CVTopBarControls::ObserveTurns(std::function<void()> onTurn)
{
    // Without this a second call would overwrite the first observer's number, and that observer
    // could no longer be removed.
    StopObservingTurns();
    m_turnObserver = port::ui::NotificationCenter::AddObserver(
        port::ui::NotificationCenter::kStatusBarOrientationDidChange, std::move(onTurn));
}

void CVTopBarControls::StopObservingTurns()
{
    if (m_turnObserver != 0)
        port::ui::NotificationCenter::RemoveObserver(m_turnObserver);
    // Zero means no observer, which makes a repeated stop harmless.
    m_turnObserver = 0;
}

void CVTopBarControls::Build(port::ui::View& overlay, std::function<void()> closeAction,
                             std::function<void()> backAction)
{
    m_overlay = &overlay;
    m_imageBar = std::make_shared<port::ui::ImageView>();
    m_close = std::make_shared<Button>();
    m_close->AddAction(Run(std::move(closeAction)));
    // Added with no size; it takes its place and pictures when it is shown.
    m_back = std::make_shared<Button>();
    m_back->AddAction(Run(std::move(backAction)));
    m_title = std::make_shared<port::ui::Label>();
    m_webView = std::make_shared<port::ui::WebView>(Rect());
    for (const std::shared_ptr<port::ui::View>& view :
         std::initializer_list<std::shared_ptr<port::ui::View>>{m_imageBar, m_close, m_back, m_title, m_webView})
        overlay.AddSubview(view);
}

void CVTopBarControls::Style(const std::string& imageFolder, const std::string& title)
{
    m_imageBar->SetImage(port::ui::Image::Named(imageFolder + "top_bar.png"));
    SetButtonImages(*m_close, imageFolder, "modal_close_default.png", "modal_close_touch.png");
    m_title->SetText(title);
    m_title->SetTextColor(port::ui::Color::White());
    m_title->SetBackgroundColor(port::ui::Color::Clear());
    m_title->SetFont(port::ui::Font::BoldSystem(17));
    m_title->SetAlignment(port::ui::TextAlignment::Center);
    m_title->SetShrinksToFitWidth(true);
}

// For w 480 and c 300 the close button starts at 435, the title spans 45 to 435, and the web view
// is 255 high.
void CVTopBarControls::Place(double w, double c)
{
    m_imageBar->SetFrame(Rect::Make(0, 0, w, kBarHeight));
    m_close->SetFrame(Rect::Make(w - kBarHeight, 0, kBarHeight, kBarHeight));
    m_title->SetFrame(Rect::Make(kBarHeight, 0, w - 2 * kBarHeight, kBarHeight));
    m_webView->SetFrame(Rect::Make(0, kBarHeight, w, c - kBarHeight));
}

void CVTopBarControls::ShowBack(const std::string& imageFolder)
{
    SetButtonImages(*m_back, imageFolder, "modal_back_default.png", "modal_back_touch.png");
    m_back->SetFrame(Rect::Make(0, 0, kBarHeight, kBarHeight));
    // HideBack may have taken the button out, and the title added after it in Build covers its
    // neighbourhood, so it is added again.
    m_overlay->AddSubview(m_back);
}

void CVTopBarControls::HideBack()
{
    m_back->RemoveFromSuperview();
}

bool CVTopBarControls::IsBackShown() const
{
    // Goes by the superview alone, so a button just added by Build counts too.
    return m_back && m_back->Superview() != nullptr;
}

// With a 320 x 480 portrait screen and an allowance, the frame starts at 20 and is 440 high, while
// 460 is returned.
double CVTopBarControls::PlaceOverlay(port::ui::View& overlay)
{
    const port::ui::Size size = OrientedScreen();
    const double pageHeight = PageHeightOf(size.height);
    if (CVOverlayGeometry::StatusBarAllowance() > 0)
        overlay.SetFrame(Rect::Make(0, kStatusBarHeight, size.width, pageHeight - kStatusBarHeight));
    else
        overlay.SetFrame(Rect::Make(0, 0, size.width, pageHeight));
    return pageHeight;
}

double CVTopBarControls::PlaceOverlayTurned(port::ui::View& overlay)
{
    const port::ui::Size size = OrientedScreen();
    overlay.SetFrame(Rect::Make(0, 0, size.width, size.height));
    // The frame ignores the status bar but the returned height does not: 320 gives a frame of 320
    // and a page of 300 under a shown bar.
    return PageHeightOf(size.height);
}
