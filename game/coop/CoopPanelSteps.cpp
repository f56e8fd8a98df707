/*
 * Supplies stateless steps for the co-op panels, which keep the popup handles themselves and pass
 * them in. A handle of -1 means no popup, and opening, closing and click tests all rely on that
 * value. The drawing steps place art by its bounding box, so the box's corner rather than the
 * anchor meets the given position.
 */
#include "game/coop/CoopPanelSteps.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/CoopRequest.h"
#include "game/coop/CoopRowParts.h"
#include "game/coop/CoopScrollBar.h"
#include "game/foundation/popups/PopupHandles.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Scroll.h"

#include <tinyxml.h>

namespace {

constexpr int kGripAnimation = 1;
constexpr double kArrowInset = 20.0;

// The reply could be read: a document with a "server" root that holds "ret".
bool IsReadable(const TiXmlDocument* document)
{
    if (!document || document->Error())
        return false;
    // FirstChildElement gives null when nothing matches, so both levels are tested before the
    // root's child is used.
    const TiXmlElement* server = document->FirstChildElement("server");
    return server && server->FirstChildElement("ret");
}

} // namespace

CoopRequest* CoopPanelSteps::Begin(const char* script)
{
    CoopRequest* request = CoopRequest::GetInstance();
    request->Begin(ServerList::GetInstance()->GetRandomServer(), script, true);
    return request;
}

const char* CoopPanelSteps::Text(const char* key)
{
    return TextScript::GetInstance()->GetText(key);
}

void CoopPanelSteps::ShowConnecting(int& handle)
{
    // A handle that already holds a popup is left alone, so repeated calls do not stack indicators
    // or lose the first handle.
    if (handle == -1)
        handle = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize,
                                                        Text("server_connect"));
}

void CoopPanelSteps::Close(int& handle)
{
    PopupHandles::CloseAndForget(&handle);
}

int CoopPanelSteps::ShowFailure(const TiXmlDocument* document)
{
    const char* message = nullptr;
    // The message stays null for an unreadable reply, and also when the lookup of "retmsg" yields
    // null; both cases fall back to the text table.
    if (IsReadable(document))
        message = XmlFindChildText(document->FirstChildElement("server"), "retmsg");
    PopupManager* popups = PopupManager::GetInstance();
    const int handle =
        popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, message ? message : Text("serv_msg_101"));
    popups->AddButton(handle, kOkButton);
    popups->AddButton(handle, kCloseButton);
    return handle;
}

void CoopPanelSteps::ShowBanner(const char* text)
{
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, PopupManager::kTextSize, text ? text : "");
}

bool CoopPanelSteps::IsClicked(int handle, int button)
{
    return handle != -1 && PopupManager::GetInstance()->IsButtonClicked(handle, button);
}

bool CoopPanelSteps::TouchScrollBar(SpriteDataManager* sprites, CoopScrollBar& bar, Scroll& list)
{
    const double grip = CoopDrawing::AnimationRect(sprites, kGripAnimation).height;
    // Content exactly as high as the view still counts as scrolling: view 300 with content 300
    // passes true, with content 299 false.
    const bool scrolls = list.GetViewSize().y <= list.GetContentSize().y;
    return bar.Touch(&list, grip, 0.0, scrolls);
}

void CoopPanelSteps::DrawScrollBar(SpriteDataManager* sprites, const CoopScrollBar& bar)
{
    const VtRect& track = bar.GetTrack();
    const VtRect trackBox = CoopDrawing::AnimationRect(sprites, CoopScrollBar::kBarAnimation);
    const VtRect knobBox = CoopDrawing::AnimationRect(sprites, CoopScrollBar::kKnobAnimation);
    // Subtracting the box's offset aligns its corner with the track: a box starting at x -4 is
    // drawn with its anchor at track.x + 4.
    CoopDrawing::Animate(sprites, CoopScrollBar::kBarAnimation, track.x - trackBox.x, track.y - trackBox.y);
    CoopDrawing::Animate(sprites, CoopScrollBar::kKnobAnimation, track.x - knobBox.x,
                         track.y + bar.GetKnobY() - knobBox.y);
}

void CoopPanelSteps::DrawHeader(SpriteDataManager* sprites, ButtonObject& header, int label, bool expanded, VtPoint at)
{
    // The button draws in its own coordinates, so the origin is moved to the section for it alone.
    // The pop must come before the label and arrow, whose positions already include `at`.
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(at.x, at.y);
    header.Draw();
    Vtgraphic_State_Pop();
    // The rectangle is relative to `at`. With at.x 100, box.x -150 and width 300, the label is
    // centred at x 100 and the arrow sits at 100 - 150 + 300 - 20 = 230.
    const VtRect box = header.GetRect();
    const double middle = at.y + box.y + box.height / 2;
    CoopDrawing::Animate(sprites, label, at.x + box.x + box.width / 2, middle);
    CoopDrawing::Animate(sprites, expanded ? kOpenArrow : kClosedArrow, at.x + box.x + box.width - kArrowInset, middle);
}

double CoopPanelSteps::RowHeight(SpriteDataManager* sprites)
{
    return CoopRowParts::Frame(sprites).height;
}
