/*
 * Shows the reward texts from the record the prompt has already loaded, so no request is made
 * here. The factory creates the view and starts the orientation observer, the first layout builds
 * the contents, and the close button ends it with a success report.
 */
#include "sdk/support/CVSuccessReviewView.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/support/CVCustomerServiceDataController.h"
#include "sdk/support/CVReviewData.h"

using port::ui::TextAlignment;

std::shared_ptr<CVSuccessReviewView> CVSuccessReviewView::initWithFrame_data(const port::ui::Rect& frame,
                                                                             const std::shared_ptr<CVReviewData>& data)
{
    auto view = std::make_shared<CVSuccessReviewView>(frame, data);
    view->ObserveOrientation();
    return view;
}

// Null data is replaced by an empty record, so the later code can dereference m_reviewData; the
// labels and the button title then come out empty.
CVSuccessReviewView::CVSuccessReviewView(const port::ui::Rect& frame, std::shared_ptr<CVReviewData> data)
    : CVReviewOverlay(frame), m_reviewData(data ? std::move(data) : std::make_shared<CVReviewData>())
{
}

void CVSuccessReviewView::LayoutSubviews()
{
    makeInterfaceView("ImageIconBest");
    // The title is smaller on a tablet, 18 against 20 elsewhere.
    const double titleSize = port::DeviceInfo::InterfaceIdiom() == port::DeviceInfo::kIdiomTablet ? 18 : 20;
    setTitleLabel(makeLabel(m_reviewData->rewardTitle.value_or(""), titleSize, darkText(), 1));
    m_description = makeLabel(m_reviewData->rewardDesc.value_or(""), 14, greyText(), 0);
    m_confirmButton = makeButton(m_reviewData->buttonClose.value_or(""), false, 0, darkText());
    Layout(isLandscape());
}

// With an icon 60 high, the portrait title lies at 23 + 60 + 3 = 86 and the description at 86 + 20
// + 9 = 115. The button ends at 198 + 31 = 229 within the box height of 240.
void CVSuccessReviewView::Layout(bool landscape)
{
    const port::ui::Size box = landscape ? port::ui::Size{360, 180} : port::ui::Size{285, 240};
    PlaceBox(box);
    const port::ui::Rect icon = characterImageView()->Frame();
    port::ui::Label& titleLabel = *title();
    if (landscape) {
        PlaceIcon(26, 49);
        Place(titleLabel, 26 + icon.width + 22, 39, 220, 20);
        const port::ui::Rect t = titleLabel.Frame();
        Place(*m_description, t.x, t.y + t.height + 11, 220, 40);
        Place(*m_confirmButton, 138, 115, 97, 31);
    } else {
        PlaceIcon(100, 23);
        Place(titleLabel, 0, 23 + icon.height + 3, box.width, 20);
        const port::ui::Rect t = titleLabel.Frame();
        Place(*m_description, 0, t.y + t.height + 9, box.width, 40);
        Place(*m_confirmButton, 74, 198, 137, 31);
    }
    const TextAlignment alignment = landscape ? TextAlignment::Left : TextAlignment::Center;
    titleLabel.SetAlignment(alignment);
    m_description->SetAlignment(alignment);
    // Read after placing, because the button's size differs between the orientations: 97 by 31 in
    // landscape and 137 by 31 in portrait.
    const port::ui::Rect button = m_confirmButton->Frame();
    CVCustomerServiceDataController::changeFrameSubView_buttonSize(*m_confirmButton, {button.width, button.height});
}

// The single button carries tag 0. The report goes out while the notice is still on screen, and
// observing stops before it leaves.
void CVSuccessReviewView::buttonPressed(port::ui::Button& button)
{
    if (button.Tag() != 0)
        return;
    Report(CVResult::kSuccess, std::string("Success"));
    StopObservingOrientation();
    RemoveFromSuperview();
}
