/*
 * Builds the reward failure notice, places it for either orientation and turns its button into the
 * final result. The factory starts watching the orientation, LayoutSubviews creates the parts and
 * calls Layout, and buttonPressed reports, stops the watching and removes the view.
 */
#include "sdk/support/CVFailReviewView.h"

#include "port/ui/views/Button.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/support/CVSupportTexts.h"

using port::ui::TextAlignment;

std::shared_ptr<CVFailReviewView> CVFailReviewView::initWithFrame(const port::ui::Rect& frame)
{
    auto view = std::make_shared<CVFailReviewView>(frame);
    view->ObserveOrientation();
    return view;
}

CVFailReviewView::CVFailReviewView(const port::ui::Rect& frame) : CVReviewOverlay(frame) {}

void CVFailReviewView::LayoutSubviews()
{
    makeInterfaceView("ImageIconNotShow");
    setTitleLabel(makeLabel(CVSupportTexts::text("CVStringUnexpectedError"), 16, darkText(), 0));
    m_confirmButton = makeButton(CVSupportTexts::text("CVStringConfirm"), false, 0, port::ui::Color::Black());
    // Layout dereferences the title and the button without a null test, so both must exist by now.
    Layout(isLandscape());
}

void CVFailReviewView::Layout(bool landscape)
{
    const port::ui::Size box = landscape ? port::ui::Size{360, 180} : port::ui::Size{285, 240};
    PlaceBox(box);
    // Only the icon's size is used: a width of 60 puts the landscape title at x = 40 + 60 + 20 =
    // 120.
    const port::ui::Rect icon = characterImageView()->Frame();
    port::ui::Label& titleLabel = *title();
    if (landscape) {
        PlaceIcon(40, 41);
        Place(titleLabel, 40 + icon.width + 20, 59, 220, 40);
        Place(*m_confirmButton, 138, 115, 97, 31);
    } else {
        PlaceIcon(104, 26);
        Place(titleLabel, 0, 26 + icon.height + 12, box.width, 40);
        // Centred in the box: (285 - 137) / 2 = 74.
        Place(*m_confirmButton, 74, 198, 137, 31);
    }
    titleLabel.SetAlignment(landscape ? TextAlignment::Left : TextAlignment::Center);
}

void CVFailReviewView::buttonPressed(port::ui::Button& button)
{
    if (button.Tag() != 0)
        return;
    Report(CVResult::kRequestFailed, "Reward Fail : " + m_errorMessage.value_or("(null)"));
    StopObservingOrientation();
    // Last, because the superview may hold the final reference to this object; no member may be
    // touched after it.
    RemoveFromSuperview();
}
