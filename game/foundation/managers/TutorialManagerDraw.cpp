// Drawing the tutorial's steps (sprite hints, pointers that may fly in, speech bubbles with
// their entry and their text) and the touch filter of a screen that leaves the decision to
// the manager. A step without a usable sprite set, text or language draws nothing of it.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

// Draws the pending steps of the selected category and decides which touches reach the screen
// behind them. Both halves share each step's drawOrigin: DrawStep records where the step is
// placed, and FilterTouch later lays out the step's touch area from it, so a step has to be drawn
// before its area is meaningful. DrawStep chooses the drawing by step type and hands bubbles to
// DrawTextBox, whose true result moves the bubble to its next phase. Entry animations keep their
// tween in the step itself, so drawing changes the step.
constexpr int kBubbleBody = 10;
constexpr int kBubblePop = 11;
constexpr float kFlySeconds = 2.0f;
constexpr int kQuarterSine = 7;
constexpr float kBubbleSeconds = 0.5f;
constexpr double kTextInsetLeft = 50.0;
constexpr double kTextInset = 20.0;

// Longer texts get a smaller size. The length is in bytes, so a multi-byte character counts more
// than once: 50 bytes give 22, 51 give 19 and 101 give 17.
int BubbleTextSize(size_t length)
{
    if (length > 100)
        return 17;
    if (length > 50)
        return 19;
    return 22;
}

void DrawAt(SpriteDataManager* sprites, int animation, double x, double y, double angle, double scaleX = 1.0,
            double scaleY = 1.0)
{
    sprites->DrawAnimation(animation, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, angle, scaleX, scaleY, 1.0,
                           SpriteDataManager::kFlipNone);
}

// Both coordinates must be non-zero for an origin to count, so (120, 0) is treated as no origin,
// just like (0, 0).
bool HasOrigin(VtPoint origin)
{
    return origin.x != 0.0 && origin.y != 0.0;
}

// Pushes a translation by the origin when it has one; pops it on the way out.
class OriginTranslation {
  public:
    explicit OriginTranslation(VtPoint origin) : m_pushed(HasOrigin(origin))
    {
        if (!m_pushed)
            return;
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(origin.x, origin.y);
    }
    ~OriginTranslation()
    {
        if (m_pushed)
            Vtgraphic_State_Pop();
    }
    OriginTranslation(const OriginTranslation&) = delete;
    OriginTranslation& operator=(const OriginTranslation&) = delete;

  private:
    bool m_pushed;
};

// The offset of the animation's first step, mirrored with it.
VtPoint FirstStepOffset(SpriteDataManager* sprites, int animation)
{
    const VtSpriteNAnimation* found = sprites->GetAnimation(animation);
    if (!found || found->steps.empty())
        return VtPoint();
    const VtSpriteNStep& first = found->steps.front();
    return VtPoint::Make(first.flipLeftRight ? -first.offset.x : first.offset.x, first.offset.y);
}

} // namespace

void TutorialManager::DrawCurrentStep(VtPoint origin)
{
    const StepList* steps = Steps(m_category);
    if (!steps)
        return;
    bool drawing = false;
    uint32_t bit = 0;
    // The list is sorted by bit, so the first step not done has the lowest pending index and the
    // others of that index follow it. With index 0 done and two elements of index 1 and one of
    // index 2 pending, the two of index 1 are drawn and the third ends the loop.
    for (const auto& step : *steps) {
        if (step->done)
            continue;
        if (!drawing) {
            drawing = true;
            bit = step->bit;
        } else if (step->bit != bit) {
            break;
        }
        DrawStep(step.get(), origin);
    }
}

void TutorialManager::DrawStepIndex(int step)
{
    const StepList* steps = Steps(m_category);
    // An index outside 0-31 has bit 0 and is refused below; otherwise it would match steps whose
    // own index was out of range.
    const uint32_t bit = BitOf(step);
    if (!steps || !bit)
        return;
    for (const auto& candidate : *steps) {
        if (candidate->bit == bit)
            DrawStep(candidate.get(), VtPoint());
    }
}

bool TutorialManager::DrawStep(TutorialStep* step, VtPoint origin)
{
    if (!step)
        return false;
    SpriteDataManager* sprites =
        step->spriteName.empty() ? nullptr : SpriteDataManagerAtlas::GetInstance()->GetByName(step->spriteName.c_str());
    // drawOrigin is set before the sprite check, so steps that draw nothing, touch areas among
    // them, still give FilterTouch a position. Without a usable origin, the translation already in
    // force is recorded.
    const bool centred = step->positionMode == 1;
    if (centred) {
        const VtRect screen = VtDevice_GetScreenRect();
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(screen.width / 2, screen.height / 2);
        step->drawOrigin = VtPoint::Make(screen.width / 2, screen.height / 2);
    } else if (HasOrigin(origin)) {
        step->drawOrigin = origin;
    } else {
        VtGraphic2D::GetInstance()->StateStack().Translate_Get(&step->drawOrigin.x, &step->drawOrigin.y);
    }
    if (sprites && sprites->IsLoaded()) {
        switch (step->type) {
        case TutorialStep::kSprite: {
            const OriginTranslation translation(origin);
            DrawAt(sprites, step->animation, step->x, step->y, step->angle);
            break;
        }
        case TutorialStep::kBubble:
            if (DrawTextBox(step, sprites))
                ++step->phase;
            break;
        case TutorialStep::kPointer: {
            const OriginTranslation translation(origin);
            const VtPoint offset = FirstStepOffset(sprites, step->animation);
            DrawAt(sprites, step->animation, step->x + offset.x, step->y + offset.y, 0.0);
            break;
        }
        case TutorialStep::kFlyingPointer:
            // The first draw creates the tween, which runs from x 0 at y equal to the screen
            // height to the step's position in two seconds.
            if (!step->tween) {
                step->tween = std::make_unique<Tween>();
                step->tween->Start(0.0f, static_cast<float>(VtDevice_GetScreenRect().height),
                                   static_cast<float>(step->x), static_cast<float>(step->y), kFlySeconds, kQuarterSine);
            }
            step->tween->Update();
            DrawAt(sprites, step->animation, step->tween->current.x, step->tween->current.y, step->angle);
            if (!step->tween->IsActive()) {
                step->tween.reset();
                // The type change lasts, so the flight plays once. Until then FilterTouch has no
                // case for the step and withholds the touch unless another pending step decides.
                step->type = TutorialStep::kPointer;
            }
            break;
        default:
            break;
        }
    }
    if (centred)
        Vtgraphic_State_Pop();
    return true;
}

// Phase 0 slides the bubble in, phase 1 pops its overlay, phases 2 and 3 show the step's
// own picture and its text and never finish.
bool TutorialManager::DrawTextBox(TutorialStep* step, SpriteDataManager* sprites)
{
    switch (step->phase) {
    case 0: {
        if (!step->tween) {
            // The slide starts one body width left of its target: a body 300 wide with x at 50
            // travels from -250 to 50.
            const double width = sprites->GetAnimationFrameRect(kBubbleBody, 0, 0).width;
            step->tween = std::make_unique<Tween>();
            step->tween->Start(static_cast<float>(step->x - width), static_cast<float>(step->y),
                               static_cast<float>(step->x), static_cast<float>(step->y), kBubbleSeconds,
                               Tween::kLinear);
        }
        step->tween->Update();
        DrawAt(sprites, kBubbleBody, step->tween->current.x, step->tween->current.y, step->angle);
        break;
    }
    case 1: {
        DrawAt(sprites, kBubbleBody, step->x, step->y, step->angle);
        if (!step->tween) {
            step->tween = std::make_unique<Tween>();
            step->tween->Start(0.0f, 0.0f, 1.0f, 1.0f, kBubbleSeconds, Tween::kLinear);
        }
        step->tween->Update();
        const double offset = FirstStepOffset(sprites, kBubblePop).x;
        const VtPoint scale = step->tween->current;
        // While the scale grows from 0 to 1, the drawing position moves from step->x + offset to
        // step->x: an offset of 40 adds 40 at scale 0, 20 at 0.5 and nothing at 1.
        DrawAt(sprites, kBubblePop, step->x + offset - offset * scale.x, step->y, 0.0, scale.x, scale.y);
        break;
    }
    default:
        DrawAt(sprites, step->animation, step->x, step->y, step->angle);
        DrawBubbleText(*step, sprites);
        return false;
    }
    if (step->tween->IsActive())
        return false;
    // Both entry phases use the same tween slot and create theirs only when it is empty. Without
    // the reset, the pop phase would take the finished slide's position for its scale.
    step->tween.reset();
    return true;
}

void TutorialManager::DrawBubbleText(const TutorialStep& step, SpriteDataManager* sprites) const
{
    const std::string* text = step.textKey.empty() ? nullptr : m_script.FindText(step.textKey);
    if (!text || text->empty())
        return;
    const VtRect frame = sprites->GetAnimationFrameRect(static_cast<uint8_t>(step.animation), 0, 0);
    // The frame rectangle is moved to the step's position and then inset: a frame 300 by 120
    // leaves a box 230 by 80, losing 50 + 20 across and 20 + 20 down.
    const VtRect box = VtRect::Make(frame.x + step.x + kTextInsetLeft, frame.y + step.y + kTextInset,
                                    frame.width - kTextInsetLeft - kTextInset, frame.height - 2 * kTextInset);
    StringManager::GetInstance()->DrawText(box, text->c_str(), 0, VtGraphic_Color::Make(0.0, 0.0, 0.0),
                                           BubbleTextSize(text->size()), 0.0f, true);
}

bool TutorialManager::FilterTouch()
{
    if (m_category == -1 || m_category == 0 || IsCategoryComplete(m_category))
        return false;
    const int state = VtTouch_GetLastState();
    VtTouch_FindFirst(state);
    const VtPoint at = VtTouch_IsEnd() ? VtPoint() : VtTouch_GetPosition(VtTouch_GetIndex());
    if (const StepList* steps = Steps(m_category)) {
        for (const auto& step : *steps) {
            if (step->done)
                continue;
            // The area is centred on the step: with drawOrigin (400, 240), x 100, y -40 and a size
            // of 80 by 80 it spans 460 to 540 across and 160 to 240 down.
            const VtRect area =
                VtRect::Make(step->drawOrigin.x + step->x - step->width / 2,
                             step->drawOrigin.y + step->y - step->height / 2, step->width, step->height);
            const bool inside = VtRect::IsPointInside(area, at);
            switch (step->type) {
            case TutorialStep::kPointer:
                // A drag is withheld even inside the area, so this test comes before the one that
                // judges by position.
                if (state == VtTouchState_Moved)
                    return true;
                if (state >= VtTouchState_Began && state <= VtTouchState_Cancelled)
                    return !inside;
                break;
            case TutorialStep::kTouchArea:
                if (state >= VtTouchState_Began && state <= VtTouchState_Cancelled)
                    return !inside;
                break;
            case TutorialStep::kBubble:
                return false;
            default:
                break;
            }
        }
    }
    // Reached when no pending step gave an answer, for example while a pointer is still flying in.
    Save();
    return true;
}
