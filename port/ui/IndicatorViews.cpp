/*
 * Keeps one set of indicator views and makes it match the record handed in. The set is built on
 * the first call, attached to the current game view, and then each animation is started or stopped
 * from the record's active flag and type. Nothing here locks, because the set is touched from one
 * thread.
 */
#include "port/ui/IndicatorViews.h"

#include "port/core/Screen.h"
#include "port/ui/OverlayLayout.h"
#include "port/ui/views/ActivityIndicatorView.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace port {
namespace {

constexpr int kLoadingImages = 10;
constexpr double kLoadingCycle = 1.8;
constexpr double kStandInSide = 96;

// A null spinner means the set is not built yet. Once built, exactly one of images and
// imagesStandIn is set, so users of the set test for null.
struct Views {
    std::shared_ptr<ui::ActivityIndicatorView> spinner;
    std::shared_ptr<ui::ImageView> images;
    std::shared_ptr<ui::ActivityIndicatorView> imagesStandIn;

    std::array<std::shared_ptr<ui::View>, 3> All() const { return {spinner, images, imagesStandIn}; }
};

Views& TheViews()
{
    static Views views;
    return views;
}

std::shared_ptr<ui::ActivityIndicatorView> MakeSpinner()
{
    return std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorView::Style::Gray);
}

void Make(Views& views)
{
    views.spinner = MakeSpinner();
    std::vector<std::shared_ptr<const ui::Image>> frames;
    for (int i = 1; i <= kLoadingImages; ++i)
        if (std::shared_ptr<const ui::Image> image = ui::Image::Named("loading" + std::to_string(i) + ".png"))
            frames.push_back(image);
    const double viewWidth = Screen::PointWidth();
    const double viewHeight = Screen::PointHeight();
    // All the images or none: if nine of the ten load, the loop is given up for the spinner. Past
    // this test frames[0] surely exists.
    if (frames.size() != static_cast<size_t>(kLoadingImages)) {
        views.imagesStandIn = MakeSpinner();
        views.imagesStandIn->SetFrame(OverlayLayout::LoadingImage(kStandInSide, kStandInSide, viewWidth, viewHeight));
        return;
    }
    views.images = std::make_shared<ui::ImageView>(frames[0]);
    views.images->SetAnimationImages(frames);
    views.images->SetAnimationDuration(kLoadingCycle);
    views.images->SetFrame(OverlayLayout::LoadingImage(frames[0]->Width(), frames[0]->Height(), viewWidth, viewHeight));
    views.images->SetUserInteractionEnabled(false);
    // Starts hidden because the view already holds the first frame, which would show without any
    // animation running.
    views.images->SetHidden(true);
}

} // namespace

void IndicatorViews::Show(const IndicatorOverlay& record)
{
    Views& views = TheViews();
    if (!views.spinner)
        Make(views);
    const std::shared_ptr<ui::View> gameView = ui::Window::GameViewController()->RootView();
    // Checked on each call so that the views follow a replaced game view, while views already in
    // place are not added again.
    for (const std::shared_ptr<ui::View>& view : views.All())
        if (view && view->Superview() != gameView.get())
            gameView->AddSubview(view);
    views.spinner->SetFrame(record.frame);
    // An active record of type 2 makes both flags false, so everything stops.
    const bool spinnerOn = record.active && record.type == 0;
    const bool imagesOn = record.active && record.type == 1;
    spinnerOn ? views.spinner->StartAnimating() : views.spinner->StopAnimating();
    if (views.images) {
        views.images->SetHidden(!imagesOn);
        imagesOn ? views.images->StartAnimating() : views.images->StopAnimating();
    }
    if (views.imagesStandIn)
        imagesOn ? views.imagesStandIn->StartAnimating() : views.imagesStandIn->StopAnimating();
}

void IndicatorViews::Remove()
{
    Views& views = TheViews();
    for (const std::shared_ptr<ui::View>& view : views.All())
        if (view)
            view->RemoveFromSuperview();
    // Emptying the set clears the spinner pointer, which is what makes the next call build it
    // again.
    views = Views();
}

} // namespace port
