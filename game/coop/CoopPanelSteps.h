#pragma once
// Steps the co-op friends and search panels share: beginning a request on a random server,
// the waiting indicator, the message box of a failed reply, banners, the scroll bar's touch
// and drawing, and one collapsible section of rows.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/ButtonObject.h"

#include <memory>
#include <vector>

class CoopRequest;
class CoopScrollBar;
class Scroll;
class SpriteDataManager;
class TiXmlDocument;

class CoopPanelSteps {
  public:
    static constexpr int kOkButton = 11;
    static constexpr int kCloseButton = 104;
    static constexpr int kOpenArrow = 15;
    static constexpr int kClosedArrow = 14;

    // The builder with a new enciphered request for `script`.
    static CoopRequest* Begin(const char* script);
    // Opens the waiting indicator into `handle` unless it holds a popup.
    static void ShowConnecting(int& handle);
    // Closes the popup of `handle` (if any) and sets it to -1.
    static void Close(int& handle);
    // A message box with buttons 11 and 104: the reply's "retmsg" when the reply could be
    // read, else the text of "serv_msg_101". Returns its handle.
    static int ShowFailure(const TiXmlDocument* document);
    static void ShowBanner(const char* text);
    static bool IsClicked(int handle, int button);
    // The text of a key of the text table.
    static const char* Text(const char* key);

    static bool TouchScrollBar(SpriteDataManager* sprites, CoopScrollBar& bar, Scroll& list);
    static void DrawScrollBar(SpriteDataManager* sprites, const CoopScrollBar& bar);

    // The header button at `at`, the label, the arrow and, when expanded, the rows (rows out
    // of the view only place their buttons). Returns the point below the section.
    template <class Row>
    static VtPoint DrawSection(SpriteDataManager* sprites, ButtonObject& header, int label, bool expanded,
                               const std::vector<std::unique_ptr<Row>>& rows, VtPoint at, const VtRect& view);

  private:
    static void DrawHeader(SpriteDataManager* sprites, ButtonObject& header, int label, bool expanded, VtPoint at);
    static double RowHeight(SpriteDataManager* sprites);
};

template <class Row>
VtPoint CoopPanelSteps::DrawSection(SpriteDataManager* sprites, ButtonObject& header, int label, bool expanded,
                                    const std::vector<std::unique_ptr<Row>>& rows, VtPoint at, const VtRect& view)
{
    DrawHeader(sprites, header, label, expanded, at);
    at.y += header.GetRect().height;
    if (!expanded)
        return at;
    const double rowHeight = RowHeight(sprites);
    for (const std::unique_ptr<Row>& row : rows) {
        const bool hidden = at.y < view.y - rowHeight || at.y > view.y + view.height;
        at = hidden ? row->DrawButtonsOnly(at.x, at.y) : row->Draw(at.x, at.y);
    }
    return at;
}
