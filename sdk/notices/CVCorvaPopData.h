#pragma once
// One event of the popup list: the screen location it belongs to, its display order, its
// page and how that page is shown ("0": cached and shown as image buttons; otherwise a web
// view loaded in advance). A plain value; a text the reply lacked is empty.

#include <cstdint>
#include <string>

class CVCorvaPopData {
  public:
    int32_t webViewLoc = 0;
    int32_t priority = 0;
    // "N": the not-today box stays hidden for this event.
    std::string todayFlag;
    std::string fileUrl;
    // Kept with the event; the views read image-button links from the cached page.
    std::string link;
    std::string webViewTypeCd;
    int32_t seq = 0;
};
