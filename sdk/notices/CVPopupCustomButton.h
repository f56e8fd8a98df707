#pragma once
// A button of the popup view's image events that carries the address of the page it opens.

#include "port/ui/views/Button.h"

#include <string>

class CVPopupCustomButton : public port::ui::Button {
  public:
    using Button::Button;

    const std::string& link() const { return m_link; }
    void setLink(const std::string& link) { m_link = link; }

  private:
    std::string m_link;
};
