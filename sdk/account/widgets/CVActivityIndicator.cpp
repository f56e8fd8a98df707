/*
 * Builds and drives a loading overlay in two variants, each with its own way of dimming. A factory
 * creates one spinner, either the image one or the platform one, and leaves the overlay hidden.
 * Start and stop then switch visibility and animation together, and the geometry setters for the
 * spinner go through Spinner(), so callers need not know which variant they hold.
 */
#include "sdk/account/widgets/CVActivityIndicator.h"

#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"

#include <string>
#include <vector>

namespace {

using port::ui::Color;
using port::ui::Rect;

constexpr double kDimming = 0.5;

std::string FrameName(int index)
{
    return "CVSignResources.bundle/images/ImageActivityIndicator" + std::to_string(index) + ".png";
}

} // namespace

std::shared_ptr<CVActivityIndicator> CVActivityIndicator::initWithSize(double width, double height)
{
    auto overlay = std::make_shared<CVActivityIndicator>();
    overlay->SetFrame(Rect::Make(0, 0, width, height));
    overlay->SetBackgroundColor(Color::Clear());
    overlay->SetHidden(true);

    // The dimming sits on a sibling view behind the spinner; setting the alpha on the overlay
    // itself would fade the spinner too. It must be added before the spinner, since later subviews
    // lie on top.
    overlay->m_activityBackground = std::make_shared<port::ui::View>(Rect::Make(0, 0, width, height));
    overlay->m_activityBackground->SetBackgroundColor(Color::Black());
    overlay->m_activityBackground->SetAlpha(kDimming);
    overlay->AddSubview(overlay->m_activityBackground);

    std::vector<std::shared_ptr<const port::ui::Image>> frames;
    // A frame whose image can't be found is skipped, so the list may hold fewer than eight; with
    // none, the image view is made from null.
    for (int i = 0; i < kFrameCount; ++i)
        if (std::shared_ptr<const port::ui::Image> frame = port::ui::Image::Named(FrameName(i)))
            frames.push_back(frame);
    // The spinner takes the size of the first frame.
    overlay->m_activityImageView = std::make_shared<port::ui::ImageView>(frames.empty() ? nullptr : frames.front());
    overlay->m_activityImageView->SetAnimationImages(frames);
    overlay->m_activityImageView->SetAnimationDuration(kCycleSeconds);
    overlay->m_activityImageView->SetAnimationRepeatCount(0);
    overlay->m_activityImageView->SetCenter({width / 2, height / 2});
    overlay->AddSubview(overlay->m_activityImageView);
    return overlay;
}

std::shared_ptr<CVActivityIndicator>
CVActivityIndicator::initWithStyle_size(port::ui::ActivityIndicatorView::Style style, double width, double height)
{
    auto overlay = std::make_shared<CVActivityIndicator>();
    overlay->SetFrame(Rect::Make(0, 0, width, height));
    overlay->SetBackgroundColor(Color::Black());
    overlay->SetAlpha(kDimming);
    overlay->SetHidden(true);
    overlay->m_activityIndicator = std::make_shared<port::ui::ActivityIndicatorView>(style);
    overlay->m_activityIndicator->SetCenter({width / 2, height / 2});
    overlay->AddSubview(overlay->m_activityIndicator);
    return overlay;
}

// Exactly one spinner is set after either factory, which the two spinner setters below rely on, as
// they use the result directly.
port::ui::View* CVActivityIndicator::Spinner() const
{
    if (m_activityImageView)
        return m_activityImageView.get();
    return m_activityIndicator.get();
}

void CVActivityIndicator::startAnimating()
{
    SetHidden(false);
    if (m_activityImageView)
        m_activityImageView->StartAnimating();
    if (m_activityIndicator)
        m_activityIndicator->StartAnimating();
}

// Starts are not counted: one stop hides the overlay however many starts came before.
void CVActivityIndicator::stopAnimating()
{
    SetHidden(true);
    if (m_activityImageView)
        m_activityImageView->StopAnimating();
    if (m_activityIndicator)
        m_activityIndicator->StopAnimating();
}

void CVActivityIndicator::setActivityIndicatorCenter(const port::ui::Point& center)
{
    Spinner()->SetCenter(center);
}

void CVActivityIndicator::setActivityIndicatorFrame(const Rect& frame)
{
    Spinner()->SetFrame(frame);
}

void CVActivityIndicator::setActivityBackgroundFrame(const Rect& frame)
{
    if (m_activityBackground)
        m_activityBackground->SetFrame(frame);
}
