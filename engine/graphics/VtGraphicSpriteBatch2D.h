#pragma once
// The textured triangles the drawer has taken but not yet sent to GL, in the order they came.
// Vertices are already in clip space (the projection and model-view are folded in on the CPU,
// GL's own matrices stay the identity), each with its texture point and colour, so pieces under
// different transforms and alphas share one draw call. Pieces that share the bound texture,
// blend function and filter go out together; a different key, and anything that reads or
// changes GL state, draws the waiting pieces first (Flush). Storage only grows.

#include <cstdint>
#include <vector>

class VtGraphicSpriteBatch2D {
  public:
    // What the waiting pieces share besides the bound texture.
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

    // Pieces under another key draw what is waiting first.
    void Key_Set(const Key& key);
    // One vertex: x, y, z, w in clip space, the texture point and the colour (r, g, b, a).
    void Vertex_Add(const float clip[4], float u, float v, const float colour[4]);
    // Draws the waiting triangles on the bound texture in one call and empties the batch.
    void Flush();
    bool IsEmpty() const { return m_vertexCount == 0; }

  private:
    std::vector<float> m_vertices;
    int m_vertexCount = 0;
    Key m_key;
};
