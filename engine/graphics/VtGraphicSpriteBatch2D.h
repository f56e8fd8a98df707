#pragma once
// The textured triangles the drawer has taken but not yet sent to GL, in the order they came.
// Vertices are already in clip space (the projection and model-view are folded in on the CPU,
// GL's own matrices stay the identity), each with its texture point and colour, so pieces under
// different transforms and alphas share one draw call. Consecutive pieces that share the
// texture, blend function and filter make one run, drawn with one call; anything that reads or
// changes GL state draws every waiting run first (Flush).
// Before drawing, pieces every pixel of which a later piece paints opaque are left out (they
// would change no pixel of the frame), and a run whose pieces paint only opaque pixels is drawn
// without blending (which would copy them anyway). Storage only grows.

#include "engine/graphics/VtCoverageMask.h"

#include <cstdint>
#include <vector>

class VtGraphicSpriteBatch2D {
  public:
    // What the pieces of a run share besides their texture.
    struct Key {
        unsigned blendSource = 0;
        unsigned blendDestination = 0;
        // The render state's filter flag: 1 linear, anything else nearest.
        uint8_t filter = 1;

        bool operator==(const Key& other) const
        {
            return blendSource == other.blendSource && blendDestination == other.blendDestination &&
                   filter == other.filter;
        }
    };

    // A textured draw's blend function and the colour of its vertices.
    struct Blend {
        unsigned source = 0;
        unsigned destination = 0;
        float colour[4] = {1, 1, 1, 1};
    };

    // Where a piece lies in window space (pixels, y up): the box round its vertices, the corners
    // (x, y, in order round) of a parallelogram of pixels it certainly paints opaque when it
    // vouches for one, and whether every pixel it paints is opaque.
    struct Footprint {
        float bounds[4] = {0, 0, 0, 0};
        float opaqueArea[8] = {};
        bool hasOpaqueArea = false;
        bool allOpaque = false;
    };

    // Pieces from here on are drawn with this GL texture.
    void Texture_Set(unsigned texture);
    // The texture GL has bound is no longer known (a new context, a texture bound elsewhere).
    void Texture_Forget() { m_boundKnown = false; }
    // Pieces from here on are drawn under this key.
    void Key_Set(const Key& key);
    // The window box (x, y, width, height in pixels) out of which no piece changes a pixel, set
    // whenever it changes (the batch is empty then); no box: nothing is left out.
    void ClipBox_Set(const int box[4]);
    void ClipBox_Clear() { m_hasClipBox = false; }
    // Starts a piece; its vertices follow.
    void Piece_Begin(const Footprint& footprint);
    // One vertex: x, y, z, w in clip space, the texture point and the colour (r, g, b, a).
    void Vertex_Add(const float clip[4], float u, float v, const float colour[4]);
    // Draws the waiting runs, one call each, and empties the batch.
    void Flush();
    bool IsEmpty() const { return m_vertexCount == 0; }

  private:
    struct Run {
        unsigned texture = 0;
        Key key;
        int firstVertex = 0;
        int vertexCount = 0;
        bool allOpaque = true;
    };
    struct Piece {
        int firstVertex = 0;
        int vertexCount = 0;
        Footprint footprint;
        bool hidden = false;
    };

    // The run new pieces join; a new one when the texture or key changed.
    Run& OpenRun();
    // Marks the pieces later pieces paint over, last to first.
    void FindHidden();
    // Moves the vertices of the pieces left in each run together.
    void DropHidden();
    void DrawRun(const Run& run);

    std::vector<float> m_vertices;
    int m_vertexCount = 0;
    std::vector<Run> m_runs;
    std::vector<Piece> m_pieces;
    unsigned m_texture = 0;
    Key m_key;
    unsigned m_boundTexture = 0;
    bool m_boundKnown = false;
    int m_clipBox[4] = {0, 0, 0, 0};
    bool m_hasClipBox = false;
    VtCoverageMask m_coverage;
};
