// Blending a batch of small textured quads (a particle system's) straight into an ARGB8888 surface,
// for the offscreen software frame: SDL's software renderer makes each quad a command of its own
// (a scaled copy through scratch surfaces, or two triangles each blended through a scratch surface),
// which costs microseconds per particle; this walks the pixels of each quad's bounding box once.
//
// Each quad is six vertices in the renderer's quad order (corners 0, 1, 2 then 1, 3, 2) and one
// colour, any affine shape. A pixel is covered when its centre lies inside the quad; its texel is the
// nearest one (the way SDL's software triangles sample). Colours: texel times the vertex colour, per
// channel; then alpha ("over", straight), additive, or premultiplied "over" blending. Pixels outside
// the clip rectangle stay. No SDL renderer state is touched; the caller flushes queued drawing first.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// The texture's texels as ARGB8888 words, row by row.
struct ArgbTexels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> texels;
};

void blendQuads(SDL_Surface& target, const SDL_Rect& clip, const ArgbTexels& texture,
                const SDL_Vertex* vertices, std::size_t count, BlendMode blend);

}  // namespace engine
