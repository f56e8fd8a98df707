#pragma once
// The reward notice after a store visit: the "ImageIconBest" icon, the service's reward
// title and text, and its close button, which reports 0 "Success" and removes the notice.
// Built when first drawn. Main thread.

#include "sdk/support/CVReviewOverlay.h"

#include <memory>

class CVReviewData;

class CVSuccessReviewView : public CVReviewOverlay {
  public:
    static std::shared_ptr<CVSuccessReviewView> initWithFrame_data(const port::ui::Rect& frame,
                                                                   const std::shared_ptr<CVReviewData>& data);

    const std::shared_ptr<port::ui::Label>& descriptionLabel() const { return m_description; }
    const std::shared_ptr<port::ui::Button>& confirmButton() const { return m_confirmButton; }

    // Use the factory.
    CVSuccessReviewView(const port::ui::Rect& frame, std::shared_ptr<CVReviewData> data);

  protected:
    void LayoutSubviews() override;
    void Layout(bool landscape) override;
    void buttonPressed(port::ui::Button& button) override;

  private:
    std::shared_ptr<CVReviewData> m_reviewData;
    std::shared_ptr<port::ui::Label> m_description;
    std::shared_ptr<port::ui::Button> m_confirmButton;
};
