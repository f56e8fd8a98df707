#pragma once
// One sprite on screen: a loaded set (owned by the registry) drawn as one symbol (mode 1)
// or one frame (mode 2), with an animation clock of its own for Update.

#include "engine/platform/system/VtPoint.h"

#include <cstdint>

class VtSpriteNData;
struct VtSpriteNFrame;
struct VtSpriteNSymbol;

class VtSpriteN {
  public:
    enum DrawMode { kDrawSymbol = 1, kDrawFrame = 2, kDrawNothing = 3 };

    VtSpriteN() = default;
    virtual ~VtSpriteN();
    VtSpriteN(const VtSpriteN&) = delete;
    VtSpriteN& operator=(const VtSpriteN&) = delete;

    // True when the registry loaded a set of that name.
    bool Load(const char* fileName, int drawMode);
    // Selects a symbol of the set for mode 1; an index outside the set changes nothing.
    void SetSymbol(int index);
    void SetDrawMode(int mode) { m_drawMode = mode; }
    void SetFrame(VtSpriteNFrame* frame) { m_frame = frame; }
    void SetCostume(int part, int type);
    void ReplaceSymbol(int group, int count, int symbolA, int symbolB);
    void QueueAnimation(int index) { m_queuedAnimation = index; }

    // At most one step per call, timed from `now` in seconds.
    virtual void Update(double now);
    virtual void Draw();
    // Detaches the set without releasing it and resets the clock.
    virtual void Clear();

    VtSpriteNData* GetData() const { return m_data; }
    int GetStep() const { return m_step; }
    int GetCurrentAnimation() const { return m_currentAnimation; }
    int GetSymbolIndex() const { return m_symbolIndex; }
    int GetDrawMode() const { return m_drawMode; }

  private:
    static void DrawSymbolAt(const VtSpriteNSymbol& symbol, const VtPoint* vertices);
    void ClearSprite();
    void DrawFrameLayers() const;

    VtSpriteNData* m_data = nullptr;
    int32_t m_step = 0;
    int32_t m_currentAnimation = 0;
    int32_t m_queuedAnimation = -1;
    double m_lastStepTime = 0.0;
    VtPoint* m_symbolVertices = nullptr;
    int32_t m_drawMode = kDrawNothing;
    int32_t m_symbolIndex = -1;
    VtSpriteNFrame* m_frame = nullptr;
};
