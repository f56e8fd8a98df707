#pragma once
// Records the draws a program makes while the tap is on: each draw's GL texture (0 for a fill
// without one) with the texture's size, the bounds of its texture coordinates, the bounds of its corners on
// the surface, in pixels from the top left, and the alpha of its colour (of its first corner when
// the draw gives each corner one). A program that links it defines glBindTexture, glTexImage2D,
// glVertexPointer, glTexCoordPointer, glColorPointer and glDrawArrays itself, which take the
// engine's calls and hand them on to GL ES; the engine's code is untouched. GlCallCounter
// stands in front of some of the same entries: a program links one of the two. A list of
// triangles that draws many pieces at once is recorded as one draw per piece.
// Draws come from the frame thread; read the tap between frames.

#include <vector>

namespace testsupport {

struct TexturedDraw {
    // 0 for a fill without a texture.
    unsigned texture = 0;
    int textureWidth = 0, textureHeight = 0;
    // Texture coordinates, 0..1 over the texture.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Surface pixels.
    float left = 0, top = 0, right = 0, bottom = 0;
    // The current colour's alpha the draw was made with.
    float alpha = 1;
    // The scissor box the draw was clipped to, in surface pixels; none when clipped is false.
    bool clipped = false;
    float clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

class GlDrawTap {
  public:
    // Forgets what was recorded and records from now on.
    static void Start();
    static void Stop();
    // The draws recorded since Start, in drawing order.
    static std::vector<TexturedDraw> Draws();
};

} // namespace testsupport
