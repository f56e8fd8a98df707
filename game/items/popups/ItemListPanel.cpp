/*
 * Links a scrolled list with a draggable knob, so that moving either one moves the other. Update
 * carries the list's offset to the knob, and DragKnob carries the finger's place on the track back
 * to the list. Two static helpers work out the rectangles that a popup can adjust and pass to
 * Init. The content height is set after Init, because the scroll object that stores it is created
 * there.
 */
#include "game/items/popups/ItemListPanel.h"

#include "engine/platform/input/VtTouch.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/ScrollBar.h"

namespace {

constexpr int kTitleFrame = 53;
constexpr int kRowFrame = 5;
constexpr int kTotalFrame = 45;

constexpr double kScrollSpeed = 30.0;
constexpr double kGripBelowTrack = 32.0;
constexpr double kKnobLift = 16.0;

} // namespace

// With a width of 960, a card at 100, a title 40 high, a row 60 high whose box starts at y -30,
// and a total box 400 by 80, the title lands at y 140 and the first row at 190. The total box is
// at 390, leaving room for three rows and a gap of 10, and the bar anchor is at (710, 250).
ItemListPanel::Layout ItemListPanel::LayOut(double screenWidth, double cardY, const VtRect& title, const VtRect& row,
                                            const VtRect& total)
{
    Layout layout;
    layout.title = VtPoint::Make(screenWidth / 2, cardY + title.height);
    layout.firstRow = VtPoint::Make(layout.title.x, layout.title.y + title.height / 2 + row.height / 2);
    layout.totalBox = VtPoint::Make(layout.title.x, layout.firstRow.y + row.y + total.height / 2 + 10 + 3 * row.height);
    layout.barAnchor =
        VtPoint::Make(layout.totalBox.x + total.width / 2 + 30, layout.firstRow.y + row.y + 1.5 * row.height);
    return layout;
}

ItemListPanel::Placement ItemListPanel::PlaceOnCard(double screenWidth, double cardY, int visibleRows,
                                                    const std::function<VtRect(int frame)>& frameBox)
{
    const VtRect row = frameBox(kRowFrame);
    const VtRect track = frameBox(kTrackFrame);
    const VtRect knob = frameBox(kKnobFrame);
    const Layout layout = LayOut(screenWidth, cardY, frameBox(kTitleFrame), row, frameBox(kTotalFrame));
    const VtPoint k = layout.barAnchor;
    const VtPoint r = layout.firstRow;
    Placement placement;
    // The window's right edge falls one track width short of the row's right edge, which leaves
    // room for the bar.
    placement.window = VtRect::Make(r.x + row.x - track.width / 2, r.y + row.y - 10, row.width - track.width / 2,
                                    visibleRows * row.height);
    // Taking off the knob's height makes this the travel of the knob's top, so at full offset the
    // knob still ends inside the track's frame.
    placement.track = VtRect::Make(k.x + track.x - track.width, k.y + track.y, track.width, track.height - knob.height);
    return placement;
}

ItemListPanel::ItemListPanel() = default;
ItemListPanel::~ItemListPanel() = default;

void ItemListPanel::Init(VtRect window, VtRect track)
{
    m_window = window;
    m_track = track;
    m_scrollOffset = VtPoint();
    m_knobOffset = VtPoint();
    m_grip.LetGo();
    m_scroll = std::make_unique<Scroll>();
    m_scroll->Init(window.x, window.y, window.width, window.height, 0.0, 0.0, kScrollSpeed, true);
}

void ItemListPanel::SetContentHeight(double height)
{
    if (m_scroll)
        m_scroll->SetContentSize(0.0, height);
}

double ItemListPanel::GetContentHeight() const
{
    return m_scroll ? m_scroll->GetContentSize().y : 0.0;
}

void ItemListPanel::Update()
{
    if (!m_scroll)
        return;
    m_scroll->Update();
    m_scrollOffset = m_scroll->GetOffset();
    const double fraction = ScrollBar::Fraction(m_scrollOffset.y, GetContentHeight(), m_window.height);
    m_knobOffset = VtPoint::Make(0.0, fraction * m_track.height);
}

bool ItemListPanel::Touch()
{
    // The knob comes before the list, so a drag on the bar is not also read as a drag of the rows.
    if (m_grip.Follow(m_track, kGripBelowTrack)) {
        DragKnob();
        return true;
    }
    return m_scroll && m_scroll->Touch();
}

// On the track the list follows the finger's share of it; past either end it stops there.
void ItemListPanel::DragKnob()
{
    const double range = ScrollBar::Range(GetContentHeight(), m_window.height);
    // A list that fits its window has no range, so the knob stays put although the touch still
    // counts as taken.
    if (range <= 0.0 || !m_scroll)
        return;
    const double y = VtTouch_GetPosition(VtTouch_FindFirst(VtTouch_GetLastState())).y;
    double offset = 0.0;
    if (y < m_track.y) {
        m_knobOffset = VtPoint();
    } else if (y > m_track.y + m_track.height) {
        m_knobOffset = VtPoint::Make(0.0, m_track.height);
        offset = range;
    } else {
        // With a range of 200 and a track from 100 to 300, a finger at 150 scrolls to 50 and puts
        // the knob at 34, which is 16 above the finger.
        offset = range * (y - m_track.y) / m_track.height;
        m_knobOffset = VtPoint::Make(0.0, y - m_track.y - kKnobLift);
    }
    m_scroll->SetOffset(0.0, offset);
    // Copied back at once, so the rows and the scroll agree without waiting for the next Update.
    m_scrollOffset = m_scroll->GetOffset();
}

void ItemListPanel::DrawScrollBar(SpriteDataManager* sheet) const
{
    if (!sheet)
        return;
    const VtRect box = sheet->GetFrameRect(kTrackFrame);
    const double x = m_track.x - box.x;
    const double y = m_track.y - box.y;
    sheet->DrawFrame(kTrackFrame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    sheet->DrawFrame(kKnobFrame, 0.0, x, y + m_knobOffset.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
}

void ItemListPanel::Release()
{
    m_scroll.reset();
    m_grip.LetGo();
}
