/*
 * Wraps one sprite set for game code: it hands out the set's records, measures their boxes, swaps
 * layer symbols and draws a symbol, a frame or an animation step. Most draws share one path:
 * select the record on the base sprite, set the draw mode, gather position, angles, scale and
 * alpha in a Placement, and let DrawPlaced turn it into graphics state around the inherited draw.
 * No clock is kept here; the caller passes the elapsed time and SelectStep derives the step from
 * it. Record lookups give null when there is no set, so their results are tested before use.
 */
#include "game/foundation/resources/SpriteDataManager.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNImage.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"

#include <algorithm>

#include <cmath>
#include <cstdint>

namespace {

// Group g covers animations 6g to 6g + 5, so group 2 is 12 to 17; the hero group does not follow
// this.
constexpr int kGroupAnimations = 6;

} // namespace

bool SpriteDataManager::Load(const char* fileName)
{
    // The name is kept even when the load fails, so IsLoaded and not the name tells whether it
    // worked.
    m_fileName = fileName ? fileName : "";
    m_loaded = VtSpriteN::Load(fileName, kDrawNothing);
    return m_loaded;
}

void SpriteDataManager::Release()
{
    // The set goes back first, because once the base sprite is emptied below it no longer knows
    // which set it had.
    if (GetData())
        VtSpriteNManager::GetInstance()->Release(GetData());
    m_fileName.clear();
    VtSpriteN::Clear();
    m_loaded = false;
}

void SpriteDataManager::Clear()
{
    m_fileName.clear();
    VtSpriteN::Clear();
    m_loaded = false;
}

VtSpriteNSymbol* SpriteDataManager::GetSymbol(int index) const
{
    return GetData() ? GetData()->GetSymbol(index) : nullptr;
}

VtSpriteNFrame* SpriteDataManager::GetFrame(int index) const
{
    return GetData() ? GetData()->GetFrame(index) : nullptr;
}

VtSpriteNAnimation* SpriteDataManager::GetAnimation(int index) const
{
    return GetData() ? GetData()->GetAnimation(index) : nullptr;
}

VtRect SpriteDataManager::GetFrameRect(uint8_t frameIndex) const
{
    const VtSpriteNFrame* frame = GetFrame(frameIndex);
    return frame ? frame->bounds : VtRect();
}

VtRect SpriteDataManager::GetSymbolRect(int symbolIndex) const
{
    const VtSpriteNSymbol* symbol = GetSymbol(symbolIndex);
    if (!symbol)
        return VtRect();
    // The hot spot becomes the origin: a 40 by 50 symbol with its hot spot at (10, 20) gives a box
    // starting at (-10, -20).
    return VtRect::Make(-symbol->hotSpot.x, -symbol->hotSpot.y, symbol->sourceRect.width, symbol->sourceRect.height);
}

// The box is the step's frame bounds moved by the step's offset; its rotation and flips are not
// counted. A frame offset other than 0, a step out of range or a step without a frame gives an
// empty box.
VtRect SpriteDataManager::GetAnimationFrameRect(uint8_t animationIndex, int stepIndex, int frameOffset) const
{
    const VtSpriteNAnimation* animation = GetAnimation(animationIndex);
    if (!animation || frameOffset != 0 || stepIndex < 0 || stepIndex >= static_cast<int>(animation->steps.size()))
        return VtRect();
    const VtSpriteNStep& step = animation->steps[stepIndex];
    if (!step.frame)
        return VtRect();
    VtRect rect = step.frame->bounds;
    rect.Move(step.offset.x, step.offset.y);
    return rect;
}

void SpriteDataManager::ReplaceLayerSymbol(int group, int typeIndex, int slotIndex, VtSpriteNSymbol* symbol)
{
    VtSpriteNData* set = GetData();
    if (!set)
        return;
    // A layer must match in both type and slot. The change is made through the set, so it lands in
    // the set's data and not in this sprite's own state.
    auto replaceIn = [&](int animationIndex) {
        const VtSpriteNAnimation* animation = set->GetAnimation(animationIndex);
        if (!animation)
            return;
        for (int s = 0; s < static_cast<int>(animation->steps.size()); ++s) {
            const VtSpriteNFrame* frame = animation->steps[s].frame;
            for (int l = 0; frame && l < static_cast<int>(frame->layers.size()); ++l) {
                const VtSpriteNLayer& layer = frame->layers[l];
                if (layer.typeIndex == typeIndex && layer.slotIndex == slotIndex)
                    set->SetLayerSymbol(animationIndex, s, l, symbol);
            }
        }
    };
    if (group != kHeroGroup) {
        for (int a = kGroupAnimations * group; a < kGroupAnimations * (group + 1); ++a)
            replaceIn(a);
        return;
    }
    // Animations 0 to 7 are changed in any case, 8 to 15 only in the tutorial or with a pet
    // selected.
    if (IsTutorialOrPetShown()) {
        for (int a = 8; a <= 15; ++a)
            replaceIn(a);
    }
    for (int a = 0; a <= 7; ++a)
        replaceIn(a);
}

bool SpriteDataManager::IsTutorialOrPetShown()
{
    return TutorialManager::GetInstance()->IsTutorialStage() || UserDataManager::GetInstance()->GetSelectedPet();
}

// Subtracts step durations from the time until the rest fits in a step. The animation needs at
// least one step; both callers check that first.
int SpriteDataManager::SelectStep(const VtSpriteNAnimation& animation, double elapsedSeconds)
{
    const int last = static_cast<int>(animation.steps.size()) - 1;
    // Whole milliseconds, kept in a double: a caller may pass a wall clock (about 1.8e12 ms),
    // which no 32-bit count holds.
    const double t = elapsedSeconds > 0.0 ? std::floor(elapsedSeconds * 1000.0) : 0.0;
    const int32_t total = std::max(animation.totalDuration, 0);
    // A one-shot animation stays on its last step once its time is up, even for an infinite time.
    if (!animation.repeat && t >= total && total > 0)
        return last;
    // The remainder by zero or of an infinite time is not a number and must not reach the integer
    // cast, so step 0 is given instead.
    if (total == 0 || !std::isfinite(t))
        return 0;
    int64_t w = static_cast<int64_t>(std::fmod(t, total));
    for (int s = 0; s <= last; ++s) {
        // With steps of 100 and 200 ms, a rest of 100 still picks step 0, while 101 leaves 1 after
        // the subtraction and picks step 1.
        if (animation.steps[s].duration >= w)
            return s;
        w -= animation.steps[s].duration;
    }
    // Reached when the step durations add up to less than the animation's total.
    return last;
}

int SpriteDataManager::GetAnimationStep(int animationIndex, double elapsedSeconds) const
{
    const VtSpriteNAnimation* animation = GetAnimation(animationIndex);
    if (!animation)
        return 0;
    if (animation->steps.empty())
        return -1;
    return SelectStep(*animation, elapsedSeconds);
}

// Turns signs around instead of setting them, so flipping an already mirrored scale undoes it.
// Other flip values change nothing.
void SpriteDataManager::ApplyFlip(int flip, Placement* placement)
{
    if (flip == kFlipLeftRight) {
        placement->scaleX = -placement->scaleX;
        placement->angle = -placement->angle;
    } else if (flip == kFlipTopBottom) {
        placement->scaleY = -placement->scaleY;
    } else if (flip == kFlipBoth) {
        placement->scaleX = -placement->scaleX;
        placement->scaleY = -placement->scaleY;
    }
}

// The push and pop keep these settings from reaching later draws. Neutral alpha, scale and
// rotation are skipped unless alwaysSet asks for them; the translation is set in each case.
void SpriteDataManager::DrawPlaced(const Placement& p)
{
    Vtgraphic_State_Push();
    if (p.alphaAndScale && (p.alwaysSet || p.alpha != 1.0))
        Vtgraphic_Alpha_Set(p.alpha);
    if (p.alphaAndScale && (p.alwaysSet || p.scaleX != 1.0 || p.scaleY != 1.0)) {
        Vtgraphic_ScaleCenter_Set(0, 0);
        Vtgraphic_Scale_Set(p.scaleX, p.scaleY);
    }
    if (p.alwaysSet || p.rotationX != 0.0 || p.rotationY != 0.0 || p.angle != 0.0) {
        Vtgraphic_RotateCenter_Set(0, 0);
        Vtgraphic_Rotate_Set(p.rotationX, p.rotationY, -p.angle);
    }
    Vtgraphic_Translate_Set(p.x, p.y);
    VtSpriteN::Draw();
    Vtgraphic_State_Pop();
}

// The placement is a copy, since the flip rewrites its scale and angle. A missing symbol returns
// before the sprite's selection changes.
void SpriteDataManager::DrawSymbolPlaced(int symbolIndex, int flip, Placement placement)
{
    if (!GetSymbol(symbolIndex))
        return;
    SetSymbol(symbolIndex);
    SetDrawMode(kDrawSymbol);
    ApplyFlip(flip, &placement);
    DrawPlaced(placement);
}

void SpriteDataManager::DrawSymbol(int symbolIndex, double x, double y, double rotationX, double rotationY,
                                   double angle, double alpha, int flip)
{
    Placement placement = Placement::At(x, y, rotationX, rotationY, angle);
    placement.alpha = alpha;
    DrawSymbolPlaced(symbolIndex, flip, placement);
}

void SpriteDataManager::DrawSymbolScaled(int symbolIndex, double x, double y, double rotationX, double rotationY,
                                         double angle, double scaleX, double scaleY, double alpha, int flip)
{
    Placement placement = Placement::At(x, y, rotationX, rotationY, angle);
    placement.scaleX = scaleX;
    placement.scaleY = scaleY;
    placement.alpha = alpha;
    DrawSymbolPlaced(symbolIndex, flip, placement);
}

void SpriteDataManager::DrawSymbolTransformed(int symbolIndex, double x, double y, double rotationX, double rotationY,
                                              double angle, double alpha, int flip)
{
    Placement placement = Placement::At(x, y, rotationX, rotationY, angle);
    placement.alpha = alpha;
    // Sends alpha, scale 1 and rotation even when neutral, where DrawSymbol would keep what the
    // graphics state already holds.
    placement.alwaysSet = true;
    DrawSymbolPlaced(symbolIndex, flip, placement);
}

void SpriteDataManager::DrawSymbolCut(int symbolIndex, double x, double y, double hiddenWidth)
{
    const VtSpriteNSymbol* symbol = GetSymbol(symbolIndex);
    if (!symbol || !symbol->image || !symbol->image->texture)
        return;
    const VtRect& source = symbol->sourceRect;
    // The left edge stays in place: a symbol 100 wide with 30 hidden shows its left 70. The
    // texture is drawn directly, so the sprite's selected symbol and draw mode are not touched.
    const double width = source.width - hiddenWidth;
    if (width <= 0.0)
        return;
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(x - symbol->hotSpot.x, y - symbol->hotSpot.y);
    Vtgraphic_Image_DrawPart(symbol->image->texture, 0.0, 0.0, width, source.height, source.x, source.y, 0);
    Vtgraphic_State_Pop();
}

int SpriteDataManager::DrawFrame(int frameIndex, double yOffset, double x, double y, double rotationX, double rotationY,
                                 double angle, int flip)
{
    VtSpriteNFrame* frame = GetFrame(frameIndex);
    if (!frame)
        return 0;
    return DrawFrameRecord(frame, yOffset, x, y, rotationX, rotationY, angle, flip);
}

int SpriteDataManager::DrawFrameRecord(VtSpriteNFrame* frame, double yOffset, double x, double y, double rotationX,
                                       double rotationY, double angle, int /*flip*/)
{
    if (!frame)
        return 0;
    SetFrame(frame);
    SetDrawMode(kDrawFrame);
    Placement placement = Placement::At(x, y + yOffset, rotationX, rotationY, angle);
    placement.alphaAndScale = false;
    DrawPlaced(placement);
    return 1;
}

int SpriteDataManager::DrawAnimation(int animationIndex, double elapsedSeconds, double yOffset, double x, double y,
                                     double rotationX, double rotationY, double angle, double scaleX, double scaleY,
                                     double alpha, int flip)
{
    const VtSpriteNAnimation* animation = GetAnimation(animationIndex);
    if (!animation)
        return 0;
    if (animation->steps.empty())
        return -1;
    const int stepIndex = SelectStep(*animation, elapsedSeconds);
    const VtSpriteNStep& step = animation->steps[stepIndex];
    // A step without a frame draws nothing, but its index is still reported.
    if (!step.frame)
        return stepIndex;
    Placement placement =
        Placement::At(x + step.offset.x, y + step.offset.y + yOffset, rotationX, rotationY, angle + step.rotation);
    placement.scaleX = scaleX;
    placement.scaleY = scaleY;
    placement.alpha = alpha;
    ApplyFlip(flip, &placement);
    // The step's own flips come on top of the caller's, so two left-right flips restore the scale,
    // while the angle keeps the sign the caller's flip gave it.
    if (step.flipLeftRight)
        placement.scaleX = -placement.scaleX;
    if (step.flipTopBottom)
        placement.scaleY = -placement.scaleY;
    SetFrame(step.frame);
    SetDrawMode(kDrawFrame);
    DrawPlaced(placement);
    return stepIndex;
}
