/*
 * Draws either one symbol of a loaded set or the layers of a frame given from outside, as the draw
 * mode says. Load comes first, since symbol choice, costume changes and the animation clock all
 * work on the set and do nothing without it. Update only moves the step and animation numbers;
 * Draw does not read them.
 */
#include "engine/sprite/VtSpriteN.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNManager.h"

namespace {

constexpr int kQuadVertices = 6;
constexpr int kTriangleList = 2;

} // namespace

VtSpriteN::~VtSpriteN()
{
    ClearSprite();
}

bool VtSpriteN::Load(const char* fileName, int drawMode)
{
    m_data = VtSpriteNManager::GetInstance()->Load(fileName);
    m_drawMode = drawMode;
    return m_data != nullptr;
}

void VtSpriteN::SetSymbol(int index)
{
    if (!m_data || index < 0 || index >= m_data->GetSymbolCount())
        return;
    // The vertex check matters after a clear, which frees the vertices but keeps the index: the
    // same symbol must then be built again.
    if (index == m_symbolIndex && m_symbolVertices)
        return;
    m_symbolIndex = index;
    if (!m_symbolVertices)
        m_symbolVertices = new VtPoint[kQuadVertices];
    const VtSpriteNSymbol* symbol = m_data->GetSymbol(index);
    const float w = static_cast<float>(symbol->sourceRect.width);
    const float h = static_cast<float>(symbol->sourceRect.height);
    const float hx = static_cast<float>(symbol->hotSpot.x);
    const float hy = static_cast<float>(symbol->hotSpot.y);
    // Same corner order as BuildQuad, with the hot spot at the origin. Size 10 x 8 with hot spot
    // (3, 2) spans x -3 to 7 and y -2 to 6.
    m_symbolVertices[0] = VtPoint::Make(-hx, -hy);
    m_symbolVertices[1] = VtPoint::Make(-hx, h - hy);
    m_symbolVertices[2] = VtPoint::Make(w - hx, -hy);
    m_symbolVertices[3] = VtPoint::Make(-hx, h - hy);
    m_symbolVertices[4] = VtPoint::Make(w - hx, h - hy);
    m_symbolVertices[5] = VtPoint::Make(w - hx, -hy);
}

void VtSpriteN::SetCostume(int part, int type)
{
    // The change is made in the set itself, not in this sprite.
    if (m_data)
        m_data->SetCostume(part, type);
}

void VtSpriteN::ReplaceSymbol(int group, int count, int symbolA, int symbolB)
{
    if (m_data)
        m_data->ReplaceSymbol(group, count, symbolA, symbolB);
}

void VtSpriteN::Update(double now)
{
    const VtSpriteNAnimation* animation = m_data ? m_data->GetAnimation(m_currentAnimation) : nullptr;
    if (!animation || animation->steps.empty())
        return;
    // Zero means the clock has not started, so the first call begins timing the step.
    if (m_lastStepTime == 0.0)
        m_lastStepTime = now;
    const int stepCount = static_cast<int>(animation->steps.size());
    // Durations are in milliseconds: 250 becomes 0.25 s. A step number past the end borrows the
    // duration of step 0.
    const float duration = static_cast<float>(animation->steps[m_step < stepCount ? m_step : 0].duration) / 1000.0f;
    if (now - m_lastStepTime >= duration) {
        // Restarts from `now`, so extra time is dropped: a 100 ms step begun at 1.00 and checked
        // at 1.25 moves one step, and the next is timed from 1.25.
        m_lastStepTime = now;
        ++m_step;
    }
    if (m_step < stepCount)
        return;
    // Reached after the last step, so a queued animation waits for the running one to finish. With
    // none queued the same animation repeats.
    if (m_queuedAnimation != -1) {
        m_currentAnimation = m_queuedAnimation;
        m_queuedAnimation = -1;
    }
    // An animation number past the end of the set falls back to 0.
    if (m_currentAnimation >= m_data->GetAnimationCount())
        m_currentAnimation = 0;
    m_step = 0;
}

void VtSpriteN::DrawSymbolAt(const VtSpriteNSymbol& symbol, const VtPoint* vertices)
{
    if (!symbol.image || !symbol.image->texture)
        return;
    VtGraphic2D* graphic = VtGraphic2D::GetInstance();
    if (symbol.additive)
        graphic->StateStack().AdditiveBlend_Set(1);
    graphic->Drawer().Image_DrawVertices(symbol.image->texture, kQuadVertices, vertices, symbol.texturePoints,
                                         kTriangleList);
    // Turned off again so the blend does not carry over to the next symbol drawn.
    if (symbol.additive)
        graphic->StateStack().AdditiveBlend_Set(0);
}

void VtSpriteN::DrawFrameLayers() const
{
    VtGraphicStateStack& state = VtGraphic2D::GetInstance()->StateStack();
    for (const VtSpriteNLayer& layer : m_frame->layers) {
        if (!layer.symbol)
            continue;
        // Push and Pop keep a translucent layer's alpha from reaching the next layer; a layer at
        // full alpha sets it straight on the current state.
        if (layer.alpha < 1.0f) {
            state.Push();
            state.Alpha_Set(layer.alpha);
            DrawSymbolAt(*layer.symbol, layer.vertices);
            state.Pop();
        } else {
            state.Alpha_Set(layer.alpha);
            DrawSymbolAt(*layer.symbol, layer.vertices);
        }
    }
}

void VtSpriteN::Draw()
{
    if (m_drawMode == kDrawSymbol) {
        const VtSpriteNSymbol* symbol = m_data ? m_data->GetSymbol(m_symbolIndex) : nullptr;
        // The vertices exist only after SetSymbol has accepted an index, so until then nothing is
        // drawn.
        if (symbol && m_symbolVertices)
            DrawSymbolAt(*symbol, m_symbolVertices);
    } else if (m_drawMode == kDrawFrame && m_frame) {
        DrawFrameLayers();
    }
}

void VtSpriteN::Clear()
{
    ClearSprite();
}

void VtSpriteN::ClearSprite()
{
    // The registry owns the set, so it is dropped and not deleted. Draw mode, symbol index and
    // frame keep their values; symbol mode draws nothing until Load and SetSymbol have run again.
    m_data = nullptr;
    m_step = 0;
    m_currentAnimation = 0;
    m_queuedAnimation = -1;
    m_lastStepTime = 0.0;
    delete[] m_symbolVertices;
    m_symbolVertices = nullptr;
}
