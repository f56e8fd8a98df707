/*
 * Runs a list of movie cards as a small state machine driven by Update, Touch and Draw. The first
 * two updates prepare the layout and later ones advance the opening or closing tween, so the
 * entries, strip and scroll exist from the second update on. A tap goes from Touch through
 * SelectAt to Choose, which either stores a choice in the options or has StartMovie begin a fade.
 * The end values of m_control then tell UpdateMovie to create the CutScene, which takes over the
 * touches until it stops running. SelectAt and DrawList both place cards from m_strip and
 * m_stripOffset.
 */
#include "game/startup/CinemaList.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/CornerCloseSquare.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/ScreenShade.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/Tween.h"
#include "game/startup/CutScene.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr float kOpenSeconds = 0.35f;
constexpr double kDim = 0.5;
constexpr double kStripInset = 20.0;
constexpr double kScrollSpeed = 30.0;
// Card contents relative to the card's centre.
constexpr double kPictureLift = 20.0;
constexpr double kCheckRight = 8.0;
constexpr double kLabelDrop = 90.0;
constexpr double kNumberedLabelLeft = 15.0;
// Both symbols are drawn over a locked card. Card ids double as symbol numbers in the same sheet,
// so a new card must not use 7 or 8.
constexpr int kLockSymbols[] = {7, 8};
constexpr int kOpeningLabel = 67;
constexpr int kPlainLabel = 80;
constexpr int kNumberedLabel = 68;
constexpr int kEndingLabel = 69;
constexpr int kNumberFont = 0;
constexpr int kLeftAligned = 0;

// The cards in display order, with the world whose full clear unlocks each (-1: always).
struct CardRule {
    int id;
    int world;
};
// BuildEntries keeps this order on the strip. Card 3 needs world 0, card 6 needs world 3 and the
// ending needs world 4.
constexpr CardRule kCards[] = {{0, -1}, {9, -1}, {2, -1}, {3, 0}, {4, 1}, {5, 2}, {6, 3}, {1, 4}};

bool IsNumbered(int id)
{
    return id >= 2 && id <= 6;
}

int LabelOf(int id)
{
    switch (id) {
    case 0:
        return kOpeningLabel;
    case 1:
        return kEndingLabel;
    case CinemaList::kPlainChoice:
        return kPlainLabel;
    default:
        return kNumberedLabel;
    }
}

bool IsWorldCleared(int world)
{
    // The test for a negative world comes first, so -1 never reaches the clear-bit lookup. The
    // comparison is numeric: 0xFFFFE is still one short of the mask.
    return world < 0 || UserDataManager::GetInstance()->GetWorldClearBits(world) >= CinemaList::kWorldCleared;
}

} // namespace

CinemaList::CinemaList()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_panelSheet = atlas->Get(kSheetLeafShop);
    m_interfaceSheet = atlas->Get(kSheetUi1);
    m_pictureSheet = atlas->Get(kSheetCinemaIcon);
    const int word = UserDataManager::GetInstance()->GetOptions()->cutSceneWord;
    // The plain choice is stored as 0, not as 9, so 0 and 1 both read back as kPlainChoice, while
    // a stored 3 puts the check mark on card 3. Choose writes the matching form.
    m_currentChoice = word > 1 ? word : kPlainChoice;
}

CinemaList::~CinemaList() = default;

VtRect CinemaList::GetCardBox() const
{
    return m_panelSheet ? m_panelSheet->GetFrameRect(kCardFrame) : VtRect();
}

void CinemaList::Close()
{
    // The tween's x is the list's opacity and its y tells closing from opening: opening ends at y
    // = 1, closing at y = -1, which Update waits for.
    m_open.Start(1.0f, 1.0f, 0.0f, -1.0f, kOpenSeconds, Tween::kEaseInOut);
    SoundManager::GetInstance()->PlaySound(kSoundClick);
}

void CinemaList::Update()
{
    if (!m_alive)
        return;
    // Only a finished closing run gets through here, because the opening run ends at y = 1. The
    // list dies on the update after that, before anything else is advanced.
    if (m_state == kLaidOut && !m_open.IsActive() && m_open.current.y <= -1.0) {
        m_alive = false;
        return;
    }
    // Both fades advance before UpdateMovie, so it sees a finished fade in the same update.
    m_control.Update();
    m_blackFade.Update();
    if (m_scroll) {
        m_scroll->Update();
        // The sign is turned because the offset is added to the card positions: a scroll offset of
        // 120 becomes -120 and moves the cards 120 to the left.
        m_stripOffset = -m_scroll->GetOffset().x;
    }
    UpdateMovie();
    // Layout waits for the second update, and the opening tween that it starts is first advanced
    // on the third.
    if (m_state == kBuilt) {
        m_state = kLayOut;
    } else if (m_state == kLayOut) {
        LayOut();
        m_state = kLaidOut;
    } else {
        m_open.Update();
    }
}

void CinemaList::UpdateMovie()
{
    // A running movie returns early, so the start condition further down is not tested again while
    // m_control still rests on its end values.
    if (m_movie) {
        m_movie->Update();
        if (m_movie->IsRunning())
            return;
        m_movie.reset();
        // Besides timing the fade back, this moves m_control off (0, 1). Left there, it would
        // start the movie again on the next update.
        m_control.Start(0.0f, 0.0f, 1.0f, 0.0f, kFadeSeconds, Tween::kLinear);
        m_blackFade.Start(1.0f, 0.0f, 0.0f, 0.0f, kFadeSeconds, Tween::kLinear);
        SoundManager::GetInstance()->PlaySound(kSoundTitleMusic);
        return;
    }
    // The fade to black before a movie has ended.
    if (!m_control.IsActive() && m_control.current.x == 0.0 && m_control.current.y == 1.0) {
        m_movie = std::make_unique<CutScene>();
        m_movie->CreateSkipButton();
        // The movie loads its own sound group on its first update, not in its constructor, so
        // releasing here does not drop it. It loads "ALL_SOUND" again before it stops.
        SoundManager::GetInstance()->ReleaseAll();
    }
}

void CinemaList::LayOut()
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_panel = VtPoint::Make(screen.width / 2, screen.height / 2);
    const VtRect panel = m_panelSheet ? m_panelSheet->GetFrameRect(kPanelFrame) : VtRect();
    const VtRect card = GetCardBox();
    // The panel frame's box is relative to the panel's centre. With the centre at 240 and a box
    // from -200 that is 400 wide, the strip starts at 240 - 200 + 20 = 60 and is 360 wide.
    m_strip = VtRect::Make(m_panel.x + panel.x + kStripInset, m_panel.y - card.height / 2,
                           panel.width - 2 * kStripInset, card.height);
    m_open.Start(0.0f, 0.0f, 1.0f, 1.0f, kOpenSeconds, Tween::kEaseInOut);
    // The entries must exist before the scroll is set up, since its content width is the card
    // width times their number: eight cards of 100 give 800.
    BuildEntries();
    m_scroll = std::make_unique<Scroll>();
    m_scroll->Init(m_strip.x, m_strip.y, m_strip.width, m_strip.height, card.width * m_entries.size(), m_strip.height,
                   kScrollSpeed, true);
}

void CinemaList::BuildEntries()
{
    m_entries.clear();
    for (const CardRule& rule : kCards)
        m_entries.push_back(CinemaEntry{rule.id, IsWorldCleared(rule.world)});
}

void CinemaList::Touch()
{
    // Touches are dropped during a fade, so the list cannot be closed and no second movie can be
    // requested until it has ended.
    if (!m_alive || m_control.IsActive())
        return;
    if (m_movie) {
        m_movie->Touch(0);
        return;
    }
    const VtTouchInfo* touch = VtTouch_GetInfo(0);
    if (!touch)
        return;
    const VtPoint at = touch->current;
    switch (touch->state) {
    case VtTouchState_Began:
        if (CornerCloseSquare::Contains(at)) {
            Close();
        } else if (VtRect::IsPointStrictlyInside(m_strip, at)) {
            m_anchor = at;
            m_dragDistance = 0.0;
            m_dragging = false;
        } else {
            m_anchor = VtPoint();
        }
        break;
    case VtTouchState_Moved:
        if (m_anchor.x > 0 && m_anchor.y > 0) {
            m_dragDistance = at.x - m_anchor.x;
            // Once set, the flag holds until the next press on the strip: moving 12 to the right
            // and then back to 3 is still a drag and selects nothing.
            m_dragging = m_dragging || std::fabs(m_dragDistance) > kDragThreshold;
        }
        break;
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        if (!m_dragging && (m_anchor.x > 0 || m_anchor.y > 0))
            SelectAt(at);
        break;
    default:
        break;
    }
    if (m_scroll)
        m_scroll->Touch();
}

void CinemaList::SelectAt(const VtPoint& at)
{
    const VtRect card = GetCardBox();
    // The strip is as high as a card and centred on the panel, so this rejects a finger lifted
    // above or below it.
    if (std::fabs(at.y - m_panel.y) >= card.height / 2)
        return;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // This must match the position used in DrawList. With the strip at 60, an offset of -120
        // and cards 100 wide, index 2 covers 140 to 240; a tap exactly on an edge hits no card.
        const double left = m_strip.x + m_stripOffset + card.width * i;
        if (at.x > left && at.x < left + card.width) {
            // The sound comes before the lock test, so a locked card still answers a tap but
            // changes nothing.
            SoundManager::GetInstance()->PlaySound(kSoundSelect);
            if (m_entries[i].unlocked)
                Choose(m_entries[i]);
            return;
        }
    }
}

void CinemaList::Choose(const CinemaEntry& entry)
{
    if (entry.id == 0) {
        StartMovie(CutScene::kOpening);
        return;
    }
    if (entry.id == 1) {
        StartMovie(CutScene::kEnding);
        return;
    }
    m_currentChoice = entry.id;
    UserDataManager::GetInstance()->GetOptions()->cutSceneWord = entry.id == kPlainChoice ? 0 : entry.id;
}

void CinemaList::StartMovie(int requestedScene)
{
    // CutScene reads this static when it loads and while it draws, so it has to be set before the
    // movie is created.
    CutScene::RequestedScene = requestedScene;
    m_control.Start(1.0f, 0.0f, 0.0f, 1.0f, kFadeSeconds, Tween::kLinear);
    m_blackFade.Start(0.0f, 0.0f, 1.0f, 0.0f, kFadeSeconds, Tween::kLinear);
}

void CinemaList::Draw()
{
    if (!m_alive)
        return;
    ScreenShade::Fill(kDim);
    if (m_movie)
        m_movie->Draw(0);
    else
        DrawList(std::clamp(static_cast<double>(m_open.current.x), 0.0, 1.0));
    if (m_blackFade.current.x > 0.0)
        ScreenShade::Fill(m_blackFade.current.x);
}

void CinemaList::DrawList(double opacity)
{
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(opacity);
    if (m_interfaceSheet) {
        // At opacity 1 the button's box touches the screen's top-left corner; at 0 it lies one
        // width further left. A width of 80 at opacity 0.25 gives a shift of 60.
        const VtRect back = m_interfaceSheet->GetAnimationFrameRect(kBackAnimation, 0, 0);
        m_interfaceSheet->DrawAnimation(kBackAnimation, 0.0, 0.0, -back.width * (1.0 - opacity) - back.x, -back.y, 0.0,
                                        0.0, 0.0, 1.0, 1.0, opacity, SpriteDataManager::kFlipNone);
    }
    if (m_panelSheet)
        m_panelSheet->DrawFrame(kPanelFrame, 0.0, m_panel.x, m_panel.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    // The clip comes after the panel, which must not be cut, and ends with the state pop.
    Vtgraphic_ClipRect_Set(m_strip.x, m_strip.y, m_strip.width, m_strip.height);
    const VtRect card = GetCardBox();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const double left = m_strip.x + m_stripOffset + card.width * i;
        const double right = left + card.width;
        if (right <= m_strip.x || left >= m_strip.x + m_strip.width)
            continue;
        // A card fades by how far it sticks out of the strip and is gone at half its width: 25 of
        // 100 outside gives 1 - 25 / 50 = 0.5. The width test avoids a division by zero.
        const double outside = std::max({m_strip.x - left, right - (m_strip.x + m_strip.width), 0.0});
        const double fade = card.width > 0 ? std::max(0.0, 1.0 - outside / (card.width / 2)) : 1.0;
        DrawCard(m_entries[i], left + card.width / 2, opacity * fade);
    }
    Vtgraphic_State_Pop();
}

void CinemaList::DrawCard(const CinemaEntry& entry, double centreX, double alpha)
{
    // DrawLabel uses the panel sheet without testing it and relies on this return.
    if (!m_panelSheet)
        return;
    const double centreY = m_panel.y;
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(alpha);
    m_panelSheet->DrawFrame(kCardFrame, 0.0, centreX, centreY, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    if (m_pictureSheet && m_pictureSheet->GetSymbol(entry.id))
        m_pictureSheet->DrawSymbol(entry.id, centreX, centreY - kPictureLift, 0.0, 0.0, 0.0, alpha,
                                   SpriteDataManager::kFlipNone);
    if (!entry.unlocked && m_pictureSheet) {
        for (int symbol : kLockSymbols)
            m_pictureSheet->DrawSymbol(symbol, centreX, centreY, 0.0, 0.0, 0.0, alpha, SpriteDataManager::kFlipNone);
    }
    // A stored choice whose card is locked shows no check mark.
    if (entry.unlocked && entry.id == m_currentChoice) {
        const VtRect card = GetCardBox();
        m_panelSheet->DrawFrame(kCheckFrame, 0.0, centreX + kCheckRight, centreY - card.height / 2, 0.0, 0.0, 0.0,
                                SpriteDataManager::kFlipNone);
    }
    DrawLabel(entry, centreX, centreY);
    Vtgraphic_State_Pop();
}

void CinemaList::DrawLabel(const CinemaEntry& entry, double centreX, double centreY)
{
    const int label = LabelOf(entry.id);
    const double y = centreY + kLabelDrop;
    if (!IsNumbered(entry.id)) {
        m_panelSheet->DrawFrame(label, 0.0, centreX, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        return;
    }
    // The label moves left to make room for the number, which starts at the label's right edge.
    // With the centre at 200 and a box from -40 that is 80 wide, that is 185 - 40 + 80 = 225. Ids
    // 2 to 6 show as 1 to 5.
    const double x = centreX - kNumberedLabelLeft;
    m_panelSheet->DrawFrame(label, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    const VtRect box = m_panelSheet->GetFrameRect(static_cast<uint8_t>(label));
    NumberFont::GetInstance()->DrawNumber(kNumberFont, kLeftAligned, static_cast<float>(x + box.x + box.width),
                                          static_cast<float>(y), entry.id - 1, 0);
}
