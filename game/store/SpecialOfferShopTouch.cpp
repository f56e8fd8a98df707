// The special-offer shop's touches: the close corner, taps that pick an offer, drags that
// scroll the row (a drag picks nothing), and the tutorial steps that hold touches back.

#include "engine/platform/input/VtTouch.h"
#include "engine/platform/input/VtTouchInfo.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/CornerCloseSquare.h"
#include "game/foundation/ui/Scroll.h"
#include "game/store/SpecialOfferShop.h"

#include <cmath>

namespace {

constexpr double kDragDistance = 10.0;

} // namespace

bool SpecialOfferShop::IsTutorialGated() const
{
    return m_tutorialStep == 0 || m_tutorialStep == 1 || m_tutorialStep == 2 || m_tutorialStep == 5;
}

// Only the finger in slot 0 counts, in the phase the latest touch event had.
void SpecialOfferShop::Touch()
{
    if (!m_open || m_closing || m_fade.current.x < 1.0)
        return;
    if (m_scroll)
        m_scroll->Touch();
    const int phase = VtTouch_GetLastState();
    const VtTouchInfo* first = VtTouch_GetInfo(0);
    if (!first || first->state != phase)
        return;
    if (phase == VtTouchState_Began)
        TouchBegan(first->current);
    else if (phase == VtTouchState_Moved)
        TouchMoved(first->current);
    else if (phase == VtTouchState_Ended || phase == VtTouchState_Cancelled)
        TouchEnded(first->current);
}

void SpecialOfferShop::TouchBegan(VtPoint at)
{
    if (IsTutorialGated())
        return;
    if (CornerCloseSquare::Contains(at)) {
        if (!m_closePressed) {
            m_closePressed = true;
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            Close();
        }
    } else if (VtRect::IsPointStrictlyInside(m_listRect, at)) {
        m_touchDown = at;
        m_dragging = false;
        m_drag = VtPoint();
        m_picked = -1;
    } else {
        m_touchDown = VtPoint();
    }
}

// Each move adds its distance from the touch-down point, so small moves add up to a drag.
void SpecialOfferShop::TouchMoved(VtPoint at)
{
    if (!HasTouchDown())
        return;
    m_drag.x += at.x - m_touchDown.x;
    if (std::fabs(m_drag.x) > kDragDistance) {
        m_dragging = true;
        m_touchDown = at;
    }
}

void SpecialOfferShop::TouchEnded(VtPoint at)
{
    if (IsTutorialGated()) {
        TutorialManager::GetInstance()->CompleteStep();
        return;
    }
    if (!m_dragging && HasTouchDown())
        m_picked = PickOffer(at);
}

// The index of the offer under the touch, after opening its purchase popup; -1 for none.
int SpecialOfferShop::PickOffer(VtPoint at)
{
    for (size_t i = 0; i < m_offers.size(); ++i) {
        if (!VtRect::IsPointStrictlyInside(GetOfferRect(i), at))
            continue;
        const SpecialOffer& offer = m_offers[i];
        if (offer.contentsId == SpecialOffer::kEmptySlot)
            return -1;
        if (m_tutorialStep == kPickStep && offer.petType == kTutorialPetType)
            TutorialManager::GetInstance()->CompleteStep();
        m_purchase.Open(offer);
        return static_cast<int>(i);
    }
    return -1;
}

VtRect SpecialOfferShop::GetOfferRect(size_t index) const
{
    const VtRect row = RowSize();
    return VtRect::Make(m_listRect.x + m_listOffset + static_cast<double>(index) * row.width,
                        m_panelCentre.y - row.height / 2, row.width, row.height);
}
