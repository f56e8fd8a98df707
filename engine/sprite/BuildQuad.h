#pragma once
// Turns a layer's placed symbol into two textured triangles: hot spot, flips, rotation,
// scale, then the layer position. Computed at load and at symbol swaps, never per draw.

struct VtSpriteNLayer;

// Needs the layer's symbol; a layer without one is left as it is.
void BuildQuad(VtSpriteNLayer& layer);
