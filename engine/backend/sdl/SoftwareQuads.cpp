#include "engine/backend/sdl/SoftwareQuads.h"

#include <emmintrin.h>  // SSE2, part of every x86-64

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Lanes of 16 bits, one pixel in the low four (blue, green, red, alpha: the bytes of an ARGB8888
// word). x / 255 rounded is (x + 128 + ((x + 128) >> 8)) >> 8 for every product of two bytes.
inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i unpack(std::uint32_t word) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), _mm_setzero_si128());
}

// The texel times the quad's colour, premultiplied by its alpha (premultiplied textures are already),
// onto the destination: "over" for alpha and premultiplied blending, a saturating sum of the colour
// (destination alpha kept) for additive blending. Fully transparent results leave the pixel.
template <BlendMode blend>
inline void blendTexel(std::uint32_t& dst, std::uint32_t texel, __m128i colour) {
    __m128i src = div255(_mm_mullo_epi16(unpack(texel), colour));
    const __m128i alpha = _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
    if constexpr (blend != BlendMode::PremultipliedAlpha) {
        const __m128i byAlpha = _mm_or_si128(_mm_and_si128(alpha, _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1)),
                                             _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0));
        src = div255(_mm_mullo_epi16(src, byAlpha));
    }
    if (_mm_cvtsi128_si32(_mm_packus_epi16(src, src)) == 0) return;
    if constexpr (blend == BlendMode::Additive) {
        const __m128i rgb = _mm_and_si128(src, _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1));
        dst = static_cast<std::uint32_t>(_mm_cvtsi128_si32(
            _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(dst)), _mm_packus_epi16(rgb, rgb))));
    } else {
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        const __m128i out = _mm_add_epi16(src, div255(_mm_mullo_epi16(unpack(dst), keep)));
        dst = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
    }
}

// The whole x with first <= x < end at which lo <= f0 + (x - x0) * df < hi holds, narrowed into
// [first, end).
void narrow(double f0, double df, int x0, double lo, double hi, int& first, int& end) {
    if (df == 0) {
        if (!(f0 >= lo && f0 < hi)) end = first;
        return;
    }
    double a = (lo - f0) / df, b = (hi - f0) / df;  // offsets where f crosses lo and hi
    if (df < 0) std::swap(a, b);
    first = std::max(first, x0 + static_cast<int>(std::ceil(a)));
    end = std::min(end, x0 + static_cast<int>(std::ceil(b)));
}

template <BlendMode blend>
void blendQuad(SDL_Surface& target, const SDL_Rect& clip, const ArgbTexels& texture, const SDL_Vertex* v) {
    const SDL_Color c = v[0].color;
    const __m128i colour = _mm_set_epi16(0, 0, 0, 0, c.a, c.r, c.g, c.b);
    const std::uint32_t* texels = texture.texels.data();
    // Corner 0 and the two edges from it; (s, t) in [0, 1)^2 inside the quad.
    const double ox = v[0].position.x, oy = v[0].position.y;
    const double ax = v[1].position.x - ox, ay = v[1].position.y - oy;
    const double bx = v[2].position.x - ox, by = v[2].position.y - oy;
    const double det = ax * by - ay * bx;
    if (!(std::abs(det) > 1e-9)) return;
    const double cornerX[4] = {ox, ox + ax, ox + bx, ox + ax + bx},
                 cornerY[4] = {oy, oy + ay, oy + by, oy + ay + by};
    const double minX = *std::min_element(cornerX, cornerX + 4),
                 maxX = *std::max_element(cornerX, cornerX + 4);
    const double minY = *std::min_element(cornerY, cornerY + 4),
                 maxY = *std::max_element(cornerY, cornerY + 4);
    if (!(minX < clip.x + clip.w && maxX > clip.x && minY < clip.y + clip.h && maxY > clip.y)) return;
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(minX))),
              x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(minY))),
              y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(maxY)));
    // Pixel centre to (s, t): the inverse of the edge matrix.
    const double sx = by / det, sy = -bx / det, tx = -ay / det, ty = ax / det;
    // (s, t) to texel coordinates, and their change along a row.
    const double w = texture.width, h = texture.height;
    const double u0 = v[0].tex_coord.x * w, w0 = v[0].tex_coord.y * h;
    const double us = (v[1].tex_coord.x - v[0].tex_coord.x) * w,
                 ws = (v[1].tex_coord.y - v[0].tex_coord.y) * h;
    const double ut = (v[2].tex_coord.x - v[0].tex_coord.x) * w,
                 wt = (v[2].tex_coord.y - v[0].tex_coord.y) * h;
    const float du = static_cast<float>(sx * us + tx * ut), dv = static_cast<float>(sx * ws + tx * wt);
    const auto lastU = static_cast<unsigned>(texture.width - 1),
               lastV = static_cast<unsigned>(texture.height - 1);
    auto* rows = static_cast<std::uint8_t*>(target.pixels);
    for (int y = y0; y < y1; ++y) {
        const double py = y + 0.5 - oy, px = x0 + 0.5 - ox;
        const double s = px * sx + py * sy, t = px * tx + py * ty;
        int first = x0, end = x1;
        narrow(s, sx, x0, 0, 1, first, end);
        narrow(t, tx, x0, 0, 1, first, end);
        if (first >= end) continue;
        const double sFirst = s + (first - x0) * sx, tFirst = t + (first - x0) * tx;
        float u = static_cast<float>(u0 + sFirst * us + tFirst * ut);
        float vv = static_cast<float>(w0 + sFirst * ws + tFirst * wt);
        auto* row = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * target.pitch);
        for (int x = first; x < end; ++x, u += du, vv += dv) {
            // Rounding at the quad's edges may step just outside the texture: clamp to its border.
            const unsigned iu = std::min(static_cast<unsigned>(std::max(0, static_cast<int>(u))), lastU);
            const unsigned iv = std::min(static_cast<unsigned>(std::max(0, static_cast<int>(vv))), lastV);
            blendTexel<blend>(row[x], texels[iv * texture.width + iu], colour);
        }
    }
}

template <BlendMode blend>
void blendAll(SDL_Surface& target, const SDL_Rect& clip, const ArgbTexels& texture,
              const SDL_Vertex* vertices, std::size_t count) {
    for (std::size_t i = 0; i + 6 <= count; i += 6) blendQuad<blend>(target, clip, texture, vertices + i);
}

}  // namespace

void blendQuads(SDL_Surface& target, const SDL_Rect& clip, const ArgbTexels& texture,
                const SDL_Vertex* vertices, std::size_t count, BlendMode blend) {
    if (texture.texels.empty()) return;
    SDL_Rect bounds{0, 0, target.w, target.h}, area;
    if (!SDL_IntersectRect(&bounds, &clip, &area)) return;
    switch (blend) {
        case BlendMode::Additive:
            blendAll<BlendMode::Additive>(target, area, texture, vertices, count);
            break;
        case BlendMode::PremultipliedAlpha:
            blendAll<BlendMode::PremultipliedAlpha>(target, area, texture, vertices, count);
            break;
        case BlendMode::Alpha:
            blendAll<BlendMode::Alpha>(target, area, texture, vertices, count);
            break;
    }
}

}  // namespace engine
