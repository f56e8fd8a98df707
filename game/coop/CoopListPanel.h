#pragma once
// What the co-op friends and search tabs share: a scrolling list with its scroll bar, the
// request the panel waits for (only a reply to it is taken), and the soul counter. Each
// tab reads its own replies and lays out its own sections.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/coop/CoopPanelSteps.h"
#include "game/coop/CoopScrollBar.h"

#include <functional>
#include <memory>
#include <vector>

class ButtonObject;
class Scroll;
class SpriteDataManager;
class TiXmlElement;
struct SNGSoulInfo;

class CoopListPanel {
  public:
    // Request kinds both tabs send.
    static constexpr int kNoRequest = 0;
    static constexpr int kFirstSoulRequest = 1;
    static constexpr int kSoulRequest = 2;

    // What both tabs are created with; the list's rectangles are on the screen.
    struct ListSetup {
        SpriteDataManager* sprites = nullptr;
        VtRect panelRect;
        VtRect listRect;
        VtRect scrollBarRect;
        // Sends the first soul request.
        bool requestSoul = false;
    };

    virtual ~CoopListPanel();
    CoopListPanel(const CoopListPanel&) = delete;
    CoopListPanel& operator=(const CoopListPanel&) = delete;

    int GetRequestKind() const { return m_requestKind; }
    const SNGSoulInfo* GetSoul() const { return m_soul.get(); }
    Scroll* GetList() const { return m_list.get(); }
    const CoopScrollBar& GetScrollBar() const { return m_scrollBar; }
    // Where the list's first section starts (its centre x, its top) at the list's top.
    virtual VtPoint ListOrigin() const = 0;

  protected:
    // A collapsible section of the list: its header button and its rows.
    template <class Row> struct Section {
        bool expanded = true;
        std::unique_ptr<ButtonObject> header;
        std::vector<std::unique_ptr<Row>> rows;
    };

    CoopListPanel();

    void InitList(const ListSetup& setup);
    // The waiting indicator, opened unless the panel's handle holds a popup, and closed.
    virtual void ShowConnecting() = 0;
    virtual void HideConnecting() = 0;
    // A reply to the panel's own request hides the indicator; a failed one opens its message
    // box into `errorBox`. The indicator shows again while the reply led to a new request.
    void PollReply(int& errorBox);
    virtual void HandleReply(const TiXmlElement& server) = 0;
    virtual void LayoutList() = 0;
    // A new soul record from the reply's "soul", "soulbonus", "soulmax" and "soultime".
    void ReadSoul(const TiXmlElement& server);
    // The thumb follows the list unless it is dragged.
    void UpdateScrollBar();
    // Whether the soul counter's charge timer ran out; the counter then goes until the reply.
    bool SoulTimerRanOut();
    bool TouchScrollBar();
    void DrawSoul() const;
    // The section's header, label and arrow at `at` and, when expanded, its rows; the point
    // below the section.
    template <class Row> VtPoint DrawSection(Section<Row>& section, int label, VtPoint at, const VtRect& view)
    {
        return CoopPanelSteps::DrawSection(m_sprites, *section.header, label, section.expanded, section.rows, at, view);
    }
    void DrawScrollBar() const;
    // Clipped to the list's view, `content` draws from the list's origin moved by the scroll
    // offset; then the scroll bar.
    void DrawList(const std::function<void(VtPoint& at, const VtRect& view)>& content);
    void ReleaseList();

    SpriteDataManager* m_sprites = nullptr;
    VtRect m_panelRect;
    std::unique_ptr<Scroll> m_list;
    CoopScrollBar m_scrollBar;
    int m_requestKind = kNoRequest;
    std::unique_ptr<SNGSoulInfo> m_soul;

  private:
    static constexpr double kScrollSpeed = 30.0;
};
