/*
 * Builds and places the views that the review dialogs have in common, and leaves their own
 * contents to Layout and buttonPressed in the derived classes. A derived class first calls
 * makeInterfaceView, adds its labels and buttons to the content view, and then calls Layout, which
 * uses PlaceBox and PlaceIcon for the common part. A turn of the device runs the same Layout
 * again, so positions are worked out there and not while building. The observer and the button
 * actions reach the view through weak pointers, so neither keeps a dialog alive.
 */
#include "sdk/support/CVReviewOverlay.h"

#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NotificationCenter.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/support/CVCustomerServiceDataController.h"

#include <cmath>

using port::ui::Application;
using port::ui::Color;
using port::ui::Image;
using port::ui::Rect;

namespace {

constexpr int kBoxCap = 20;
constexpr int kButtonLeftCap = 60;
constexpr int kButtonTopCap = 16;
constexpr double kButtonFontSize = 14;

// A missing image comes back as null before Stretchable is called on it.
std::shared_ptr<const Image> BundleImage(const std::string& name, int leftCap, int topCap)
{
    std::shared_ptr<const Image> image = Image::Named(CVCustomerServiceDataController::loadBundleImage(name));
    return image ? image->Stretchable(leftCap, topCap) : nullptr;
}

} // namespace

// The frame is only provisional: PlaceBox replaces it with the interface size as soon as the
// dialog is laid out.
CVReviewOverlay::CVReviewOverlay(const Rect& frame) : View(frame)
{
    if (isLandscape())
        SetFrame(Rect::Make(0, 0, frame.height, frame.width));
    SetBackgroundColor(Color::Clear());
}

CVReviewOverlay::~CVReviewOverlay()
{
    StopObservingOrientation();
}

bool CVReviewOverlay::isLandscape()
{
    return Application::IsLandscape(Application::StatusBarOrientation());
}

Color CVReviewOverlay::darkText()
{
    return Color::Rgb255(kDarkRed, kDarkGreen, kDarkBlue);
}

Color CVReviewOverlay::greyText()
{
    return Color::Rgb255(kGrey, kGrey, kGrey);
}

// Needs a shared_ptr that already owns the view, because shared_from_this has no owner inside a
// constructor; factories therefore call this after make_shared. A second call without a stop
// between would overwrite the id of the first observer.
void CVReviewOverlay::ObserveOrientation()
{
    std::weak_ptr<View> weak = shared_from_this();
    m_orientationObserver =
        port::ui::NotificationCenter::AddObserver(port::ui::NotificationCenter::kDeviceOrientationDidChange, [weak] {
            if (std::shared_ptr<View> self = weak.lock())
                static_cast<CVReviewOverlay&>(*self).deviceOrientationDidChange();
        });
}

// The id goes back to 0, which stands for no observer, so this may run on removal and again from
// the destructor.
void CVReviewOverlay::StopObservingOrientation()
{
    if (m_orientationObserver != 0)
        port::ui::NotificationCenter::RemoveObserver(m_orientationObserver);
    m_orientationObserver = 0;
}

// A turn can come before the dialog is built, while the service's reply is still awaited; Layout
// would then dereference null views.
void CVReviewOverlay::deviceOrientationDidChange()
{
    if (m_contentView)
        Layout(isLandscape());
}

// The dimmed layer goes in first so that the box lies above it. They are siblings, so the alpha of
// 0.5 is set on the dimmed layer and not on a parent of the box.
void CVReviewOverlay::makeInterfaceView(const std::string& iconName)
{
    m_backgroundView = std::make_shared<View>();
    m_backgroundView->SetBackgroundColor(Color::Black());
    m_backgroundView->SetAlpha(0.5);
    AddSubview(m_backgroundView);
    m_contentView = std::make_shared<View>();
    m_contentView->SetBackgroundColor(Color::Clear());
    AddSubview(m_contentView);
    m_contentImageView = std::make_shared<port::ui::ImageView>();
    m_contentImageView->SetImage(BundleImage("ImageMainBackground", kBoxCap, kBoxCap));
    m_contentView->AddSubview(m_contentImageView);
    std::shared_ptr<const Image> icon = Image::Named(CVCustomerServiceDataController::loadBundleImage(iconName));
    // The icon view is created from an image, empty if need be, because PlaceIcon and the Layout
    // methods later read its width and height from its frame.
    m_characterImageView = std::make_shared<port::ui::ImageView>(icon ? icon : Image::Empty());
    m_contentView->AddSubview(m_characterImageView);
}

void CVReviewOverlay::PlaceBox(const port::ui::Size& boxSize)
{
    const port::ui::Size screen = Application::InterfaceSize();
    SetFrame(Rect::Make(0, 0, screen.width, screen.height));
    Place(*m_backgroundView, 0, 0, screen.width, screen.height);
    Place(*m_contentView, std::floor((screen.width - boxSize.width) / 2),
          std::floor((screen.height - boxSize.height) / 2), boxSize.width, boxSize.height);
    Place(*m_contentImageView, 0, 0, boxSize.width, boxSize.height);
}

void CVReviewOverlay::PlaceIcon(double x, double y)
{
    const Rect frame = m_characterImageView->Frame();
    Place(*m_characterImageView, x, y, frame.width, frame.height);
}

// The tag is what buttonPressed later uses to tell the buttons apart. The image names are composed
// from the colour and state, as in "ImageButtonYellowNormal".
std::shared_ptr<port::ui::Button> CVReviewOverlay::makeButton(const std::string& title, bool yellow, int tag,
                                                              const Color& titleColor)
{
    auto button = std::make_shared<port::ui::Button>();
    const std::string colour = yellow ? "Yellow" : "Gray";
    button->SetBackgroundImage(BundleImage("ImageButton" + colour + "Normal", kButtonLeftCap, kButtonTopCap),
                               port::ui::Button::State::Normal);
    button->SetBackgroundImage(BundleImage("ImageButton" + colour + "Highlighted", kButtonLeftCap, kButtonTopCap),
                               port::ui::Button::State::Highlighted);
    button->SetTitle(title, port::ui::Button::State::Normal);
    button->SetTitleColor(titleColor, port::ui::Button::State::Normal);
    button->SetTitleFont(port::ui::Font::BoldSystem(kButtonFontSize));
    button->SetTag(tag);
    // The view owns the button through its content view, so a strong pointer in the action would
    // form a cycle and neither would be released.
    std::weak_ptr<View> weak = shared_from_this();
    button->AddAction([weak](port::ui::Button& sender) {
        if (std::shared_ptr<View> self = weak.lock())
            static_cast<CVReviewOverlay&>(*self).buttonPressed(sender);
    });
    m_contentView->AddSubview(button);
    return button;
}

std::shared_ptr<port::ui::Label> CVReviewOverlay::makeLabel(const std::string& text, double size, const Color& color,
                                                            int lines)
{
    auto label = std::make_shared<port::ui::Label>();
    label->SetText(text);
    label->SetFont(port::ui::Font::BoldSystem(size));
    label->SetTextColor(color);
    label->SetBackgroundColor(Color::Clear());
    label->SetNumberOfLines(lines);
    label->SetWrapsWords(lines == 0);
    m_contentView->AddSubview(label);
    return label;
}

void CVReviewOverlay::Place(View& view, double x, double y, double width, double height)
{
    view.SetFrame(Rect::Make(x, y, width, height));
}

// The block is kept after the call, so a dialog that hands its block on to another view must not
// report as well.
void CVReviewOverlay::Report(int response, const Text& message) const
{
    CVCustomerServiceManager::Report(m_reviewBlock, response, message);
}
