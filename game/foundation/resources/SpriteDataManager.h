#pragma once
// The game's sprite: range-checked access to its set's records and the draw calls game
// code uses to place a symbol, a frame or an animation step with rotation, scale, flips
// and alpha. Animations are drawn by elapsed time, not through Update.

#include "engine/platform/system/VtRect.h"
#include "engine/sprite/VtSpriteN.h"

#include <cstdint>
#include <string>

struct VtSpriteNAnimation;
struct VtSpriteNFrame;
struct VtSpriteNSymbol;

class SpriteDataManager : public VtSpriteN {
  public:
    // The hero and pet group: animations 0-7, and 8-15 while a pet or the tutorial shows them.
    static constexpr int kHeroGroup = 30;

    // Flip values of the draw calls.
    enum Flip { kFlipNone = 0, kFlipLeftRight = 1, kFlipTopBottom = 2, kFlipBoth = 3 };

    SpriteDataManager() = default;

    bool Load(const char* fileName);
    // Gives the set back to the registry and empties the sprite.
    void Release();
    // Empties the sprite; the set stays loaded.
    void Clear() override;

    // Null outside the set (or without one).
    VtSpriteNSymbol* GetSymbol(int index) const;
    VtSpriteNFrame* GetFrame(int index) const;
    VtSpriteNAnimation* GetAnimation(int index) const;
    VtRect GetFrameRect(uint8_t frameIndex) const;
    // The symbol's box relative to its drawing point; empty when the symbol is missing.
    VtRect GetSymbolRect(int symbolIndex) const;
    VtRect GetAnimationFrameRect(uint8_t animationIndex, int stepIndex, int frameOffset) const;
    // Puts the symbol on every layer of type `typeIndex`, slot `slotIndex` of the group's animations.
    void ReplaceLayerSymbol(int group, int typeIndex, int slotIndex, VtSpriteNSymbol* symbol);
    // The step DrawAnimation would draw: 0 when the animation is missing, -1 without steps.
    int GetAnimationStep(int animationIndex, double elapsedSeconds) const;

    void DrawSymbol(int symbolIndex, double x, double y, double rotationX, double rotationY, double angle, double alpha,
                    int flip);
    void DrawSymbolScaled(int symbolIndex, double x, double y, double rotationX, double rotationY, double angle,
                          double scaleX, double scaleY, double alpha, int flip);
    // The symbol with its point at (x, y) and the `hiddenWidth` pixels of its right side left
    // out; nothing when that leaves no width.
    void DrawSymbolCut(int symbolIndex, double x, double y, double hiddenWidth);
    void DrawSymbolTransformed(int symbolIndex, double x, double y, double rotationX, double rotationY, double angle,
                               double alpha, int flip);
    // 0 when the index is not a frame, else 1.
    int DrawFrame(int frameIndex, double yOffset, double x, double y, double rotationX, double rotationY, double angle,
                  int flip);
    int DrawFrameRecord(VtSpriteNFrame* frame, double yOffset, double x, double y, double rotationX, double rotationY,
                        double angle, int flip);
    // The step index drawn, -1 when the animation has no steps, 0 when it is missing.
    int DrawAnimation(int animationIndex, double elapsedSeconds, double yOffset, double x, double y, double rotationX,
                      double rotationY, double angle, double scaleX, double scaleY, double alpha, int flip);

    const std::string& GetFileName() const { return m_fileName; }
    bool IsLoaded() const { return m_loaded; }

  private:
    struct Placement {
        double x = 0, y = 0, rotationX = 0, rotationY = 0, angle = 0;
        double scaleX = 1, scaleY = 1, alpha = 1;
        // Frames take no alpha or scale; the transformed symbol draw sets them even when neutral.
        bool alphaAndScale = true;
        bool alwaysSet = false;

        static Placement At(double x, double y, double rotationX, double rotationY, double angle)
        {
            Placement placement;
            placement.x = x;
            placement.y = y;
            placement.rotationX = rotationX;
            placement.rotationY = rotationY;
            placement.angle = angle;
            return placement;
        }
    };
    // Push, alpha, scale, rotation, translation, the inherited draw, pop.
    void DrawPlaced(const Placement& placement);
    void DrawSymbolPlaced(int symbolIndex, int flip, Placement placement);
    static int SelectStep(const VtSpriteNAnimation& animation, double elapsedSeconds);
    // Flip signs into the scale; flip 1 also mirrors the angle.
    static void ApplyFlip(int flip, Placement* placement);
    static bool IsTutorialOrPetShown();

    std::string m_fileName;
    bool m_loaded = false;
};
