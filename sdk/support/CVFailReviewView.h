#pragma once
// The reward failure notice: the "ImageIconNotShow" icon, the bundle's
// "CVStringUnexpectedError" and its "CVStringConfirm" button, which reports 65538
// "Reward Fail : <message>" with the service's message (never shown) and removes the
// notice. Built when first drawn. Main thread.

#include "sdk/support/CVReviewOverlay.h"

#include <memory>

class CVFailReviewView : public CVReviewOverlay {
  public:
    static std::shared_ptr<CVFailReviewView> initWithFrame(const port::ui::Rect& frame);

    const Text& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const Text& message) { m_errorMessage = message; }
    const std::shared_ptr<port::ui::Button>& confirmButton() const { return m_confirmButton; }

    // Use the factory.
    explicit CVFailReviewView(const port::ui::Rect& frame);

  protected:
    void LayoutSubviews() override;
    void Layout(bool landscape) override;
    void buttonPressed(port::ui::Button& button) override;

  private:
    Text m_errorMessage;
    std::shared_ptr<port::ui::Button> m_confirmButton;
};
