/*
 * Draws textured triangles through an SDL_Renderer that sits on a window, on a window's surface or
 * on an offscreen surface. createTexture uploads pixels and hands out handles; submitTriangles and
 * submitQuadBatch turn vertices into SDL geometry, rectangle copies or, where blendsDirectly
 * allows it, pixels blended straight into the surface. Copies derived from a texture (straight
 * alpha, turned, stretched, CPU texels) are made at first need and kept, so destroyEntry has to
 * drop them whenever the texture's pixels change. onBeginFrame counts frames and expires stretched
 * copies by that count; onEndFrame flushes or presents. Replacing the SDL_Renderer discards the
 * textures with it.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;  // the software blitters' fast path
constexpr unsigned kStretchedCopyFrames = 120;               // frames an unused stretched copy is kept
// Bytes of stretched copies kept: a scale action makes a new copy at every frame, which would
// otherwise pile up to hundreds of megabytes within kStretchedCopyFrames.
constexpr std::size_t kStretchedCopyBytes = std::size_t{24} << 20;

// Divides the alpha back out, rounding to nearest by adding half of it: channel 64 at alpha 128
// gives (16320 + 64) / 128 = 128. A channel larger than its alpha would come out above 255, hence
// the cap. Alpha 0 holds no colour to recover and gives 0 rather than a division by zero.
std::uint8_t unpremultiplied(std::uint8_t channel, std::uint8_t alpha) {
    if (alpha == 0) return 0;
    return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// True when the triangle's edges run along the pixel axes while its texture runs across them (a
// texture turned by a right angle): the case SDL's software rectangle shortcut draws wrongly.
bool axisAlignedWithTurnedTexture(const SDL_Vertex* t) {
    auto sameX = [](const SDL_Vertex& a, const SDL_Vertex& b) { return a.position.x == b.position.x; };
    auto sameY = [](const SDL_Vertex& a, const SDL_Vertex& b) { return a.position.y == b.position.y; };
    // Goes round the edges 0-1, 1-2 and 2-0. An edge from (0, 0) to (0, 10) whose u goes from 0 to
    // 1 is vertical with a changing u, so the texture is turned. A merely mirrored texture keeps u
    // along vertical edges and passes as not turned.
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex &a = t[i], &b = t[(i + 1) % 3];
        // Along a vertical edge the texture's u must stay; along a horizontal edge its v must stay.
        if (sameX(a, b) && a.tex_coord.x != b.tex_coord.x) return true;
        if (sameY(a, b) && a.tex_coord.y != b.tex_coord.y) return true;
    }
    return false;
}

// The point that drawGeometry splits a triangle at. Position, colour and texture coordinate are
// averaged alike, so the three parts together show what the whole triangle would. The byte sums
// are made in int and cannot overflow: 3 * 255 = 765 gives 255 again.
SDL_Vertex centroid(const SDL_Vertex* t) {
    auto mean = [](float a, float b, float c) { return (a + b + c) / 3; };
    auto meanByte = [](Uint8 a, Uint8 b, Uint8 c) { return static_cast<Uint8>((a + b + c) / 3); };
    return {{mean(t[0].position.x, t[1].position.x, t[2].position.x),
             mean(t[0].position.y, t[1].position.y, t[2].position.y)},
            {meanByte(t[0].color.r, t[1].color.r, t[2].color.r),
             meanByte(t[0].color.g, t[1].color.g, t[2].color.g),
             meanByte(t[0].color.b, t[1].color.b, t[2].color.b),
             meanByte(t[0].color.a, t[1].color.a, t[2].color.a)},
            {mean(t[0].tex_coord.x, t[1].tex_coord.x, t[2].tex_coord.x),
             mean(t[0].tex_coord.y, t[1].tex_coord.y, t[2].tex_coord.y)}};
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && sameColor(a.color, b.color);
}

bool near(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance;
}

// A texture coordinate times the texture's size as a whole number of pixels, when it is one.
std::optional<int> wholePixel(float unit, int size) {
    const float pixel = unit * static_cast<float>(size);
    const float rounded = std::round(pixel);
    // The tolerance absorbs float rounding only: 0.25 of 128 texels is pixel 32, while 0.2501 of
    // them is 32.0128 and gives nothing. A result outside 0..size is refused as well, so
    // quadCopyOf cannot build a source rectangle that leaves the texture.
    if (!near(pixel, rounded, 1e-3f) || rounded < 0 || rounded > static_cast<float>(size))
        return std::nullopt;
    return static_cast<int>(rounded);
}

// Six vertices as the renderer's drawQuad sends a quad (corners 0, 1, 2 then 1, 3, 2), in one colour.
bool isQuad(const SDL_Vertex* v) {
    // Reads six vertices, so the caller must have that many left. Corners 1 and 2 have to be
    // repeated exactly; v[4] is the free fourth corner, and only its colour is looked at here.
    return sameVertex(v[3], v[1]) && sameVertex(v[5], v[2]) && sameColor(v[0].color, v[1].color) &&
           sameColor(v[0].color, v[2].color) && sameColor(v[0].color, v[4].color);
}

}  // namespace

// A quad as the renderer's drawQuad sends it (corners 0, 1, 2 then 1, 3, 2) that lies on the pixel
// axes with its texture on the texture's axes, in one colour: the rectangle copy that draws it.
std::optional<SdlRenderer::QuadCopy> SdlRenderer::quadCopyOf(const SDL_Vertex* v, int width, int height) {
    if (!isQuad(v)) return std::nullopt;
    constexpr float kOnAxis = 1e-3f;  // pixels
    const SDL_Vertex &p0 = v[0], &p1 = v[1], &p2 = v[2], &p3 = v[4];
    // The fourth corner must complete the parallelogram, p1 + p2 - p0. Its u must be the one that
    // differs from p0's, if either does: with u 0 at p0, 0.5 at p1 and 0 at p2, it has to be 0.5.
    // The same goes for v.
    if (!near(p3.position.x, p1.position.x + p2.position.x - p0.position.x, kOnAxis) ||
        !near(p3.position.y, p1.position.y + p2.position.y - p0.position.y, kOnAxis) ||
        p3.tex_coord.x != (p1.tex_coord.x == p0.tex_coord.x ? p2.tex_coord.x : p1.tex_coord.x) ||
        p3.tex_coord.y != (p1.tex_coord.y == p0.tex_coord.y ? p2.tex_coord.y : p1.tex_coord.y)) {
        return std::nullopt;
    }
    auto delta = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return std::pair{SDL_FPoint{b.position.x - a.position.x, b.position.y - a.position.y},
                         SDL_FPoint{b.tex_coord.x - a.tex_coord.x, b.tex_coord.y - a.tex_coord.y}};
    };
    auto [e1, t1] = delta(p0, p1);
    auto [e2, t2] = delta(p0, p2);
    // The corners may be sent down first: p0 (0, 0), p1 (0, 20), p2 (30, 0) gives e1 = (0, 20) and
    // e2 = (30, 0). The texture deltas are swapped along with the edges, since each belongs to its
    // own edge.
    if (near(e1.x, 0, kOnAxis) && near(e2.y, 0, kOnAxis)) {
        std::swap(e1, e2);
        std::swap(t1, t2);
    }
    // e1 now runs along x and e2 along y, or the quad is not on the axes.
    if (!near(e1.y, 0, kOnAxis) || !near(e2.x, 0, kOnAxis) || e1.x == 0 || e2.y == 0) return std::nullopt;
    QuadCopy copy;
    float alongX = 0, alongY = 0;  // the texture's change along the frame's x and y
    // Upright texture: u changes along the frame's x and v along its y. The tests for non-zero
    // changes reject quads that sample a single row, column or point, which have no source
    // rectangle to copy.
    if (t1.y == 0 && t2.x == 0 && t1.x != 0 && t2.y != 0) {
        alongX = t1.x;
        alongY = t2.y;
    } else if (t1.x == 0 && t2.y == 0 && t1.y != 0 && t2.x != 0) {
        // Turned by a right angle: walking along the frame's x walks down the texture's v, and
        // walking along y walks across its u. The source rectangle's width and height are
        // therefore shown swapped.
        copy.transposed = true;
        alongX = t1.y;
        alongY = t2.x;
    } else {
        return std::nullopt;
    }
    // Three corners are enough for the bounds, because the fourth was checked above to take its u
    // and its v from p1 or p2.
    const float u0 = std::min({p0.tex_coord.x, p1.tex_coord.x, p2.tex_coord.x});
    const float u1 = std::max({p0.tex_coord.x, p1.tex_coord.x, p2.tex_coord.x});
    const float v0 = std::min({p0.tex_coord.y, p1.tex_coord.y, p2.tex_coord.y});
    const float v1 = std::max({p0.tex_coord.y, p1.tex_coord.y, p2.tex_coord.y});
    auto x0 = wholePixel(u0, width), x1 = wholePixel(u1, width), y0 = wholePixel(v0, height),
         y1 = wholePixel(v1, height);
    // A source edge between two texels cannot be expressed as an SDL_Rect, so such a quad is left
    // to the other ways of drawing.
    if (!x0 || !x1 || !y0 || !y1) return std::nullopt;
    copy.source = {*x0, *y0, *x1 - *x0, *y1 - *y0};
    const float left = std::min({p0.position.x, p1.position.x, p2.position.x});
    const float top = std::min({p0.position.y, p1.position.y, p2.position.y});
    copy.target = {left, top, std::abs(e1.x), std::abs(e2.y)};
    int flip = SDL_FLIP_NONE;
    // The target rectangle has lost the edges' signs, so mirroring is found by comparing
    // directions. With e1.x = -16 and u rising from p0 to p1, the texture runs leftwards on screen
    // and is flipped horizontally. The flips are meant along the frame's axes, after any
    // transposing; preparedCopy applies them in that sense.
    if ((e1.x > 0) != (alongX > 0)) flip |= SDL_FLIP_HORIZONTAL;
    if ((e2.y > 0) != (alongY > 0)) flip |= SDL_FLIP_VERTICAL;
    copy.flip = static_cast<SDL_RendererFlip>(flip);
    return copy;
}

namespace {

// The result is kept in the texture's entry, where drawAsCopy uses it to replace blending by a
// plain copy. One alpha byte below 255 is enough to rule that out.
bool isOpaque(const std::uint8_t* rgba, int width, int height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    for (std::size_t i = 3; i < bytes; i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

// Premultiplied alpha maps to ordinary blending here, which is right only for colours whose alpha
// has been divided out. submitTriangles takes this mapping for it just in its fallback, after
// doing that division.
SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Alpha:
        case BlendMode::PremultipliedAlpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    // Sizes below 1 are raised to 1, so a request for 0x0 gives a 1x1 surface.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, TEXTURE_FORMAT);
    if (!surface) {
        logMessage("cannot make a %dx%d offscreen surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logMessage("cannot make a software renderer: %s", SDL_GetError());
        // A software renderer does not own the surface it draws into, so the surface has to be
        // freed separately when no renderer comes of it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    // Without acceleration the window gets SDL's software renderer, and the vsync request is
    // dropped with it. hasVsync reads the flags of the renderer actually made and so tells the
    // difference.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        logMessage("cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    // The null surface marks a renderer that presents by itself: onEndFrame then calls
    // SDL_RenderPresent instead of flushing.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindowSurface(SDL_Window* window) {
    // Without this hint SDL may give the window surface a GL renderer of its own behind our back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        logMessage("cannot draw into the window's surface: %s", SDL_GetError());
        return nullptr;
    }
    auto made = std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
    // Marks the surface as borrowed from the window. The destructor and replaceRenderer free
    // surface_ only while window_ is null, and onEndFrame shows the surface through the window.
    made->window_ = window;
    return made;
}

// Moves the renderer to the window's present surface when SDL has made another one. An unchanged
// surface costs only the comparison and keeps the textures; a new one goes through
// replaceRenderer, after which earlier handles are no longer found. False means there is no window
// surface to follow or that the move failed.
bool SdlRenderer::followWindowSurface() {
    if (!window_) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        logMessage("the window has no surface to draw into: %s", SDL_GetError());
        return false;
    }
    if (surface == surface_) return true;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logMessage("cannot draw into the window's new surface: %s", SDL_GetError());
        return false;
    }
    replaceRenderer(renderer, surface);
    return true;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    detectBlendSupport();
}

// The order matters: destroying an SDL_Renderer also frees its textures, so the entries have to go
// before it, or they would be freed twice. The surface goes last because the renderer draws into
// it.
SdlRenderer::~SdlRenderer() {
    for (auto& [handle, entry] : textures_) destroyEntry(entry);
    SDL_DestroyRenderer(renderer_);
    if (surface_ && !window_) SDL_FreeSurface(surface_);  // a window's surface is the window's
}

// Textures belong to one SDL_Renderer: the old ones go with it, and textures upload again at their
// next draw because the liveness token is renewed.
void SdlRenderer::replaceRenderer(SDL_Renderer* renderer, SDL_Surface* surface) {
    for (auto& [handle, entry] : textures_) destroyEntry(entry);
    // Handles given out before this are unknown from now on, and submitTriangles draws nothing for
    // an unknown one. nextHandle_ is left as it is, so a new texture does not take over an old
    // handle.
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    if (surface_ && !window_) SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
    renewLivenessToken();
    // The new renderer may be of another kind, so software_ and premultipliedMode_ must be worked
    // out again before the next upload or draw relies on them.
    detectBlendSupport();
}

void SdlRenderer::detectBlendSupport() {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Premultiplied blending is source + destination * (1 - source alpha), for colour and alpha
    // alike. Not every renderer takes a custom mode, so it is tried on a 1x1 texture and on the
    // draw state, since submitTriangles sets it on either. A refusal, or a probe that cannot be
    // made, leaves SDL_BLENDMODE_INVALID.
    SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Texture* probe = SDL_CreateTexture(renderer_, TEXTURE_FORMAT, SDL_TEXTUREACCESS_STATIC, 1, 1);
    bool supported = probe && SDL_SetTextureBlendMode(probe, mode) == 0 &&
                     SDL_SetRenderDrawBlendMode(renderer_, mode) == 0;
    if (probe) SDL_DestroyTexture(probe);
    premultipliedMode_ = supported ? mode : SDL_BLENDMODE_INVALID;
    // The probing may have changed the renderer's draw blend mode, so ordinary blending is put
    // back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::hasVsync() const {
    SDL_RendererInfo info;
    // A renderer on a surface of ours or of the window has no presentation to synchronise and
    // answers false without asking SDL.
    return !surface_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::string SdlRenderer::getBackendName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return std::string(info.name) + (window_ ? " (window surface)" : surface_ ? " (offscreen)" : "");
}

Size SdlRenderer::getFrameSize() const {
    // Both stay 0 if SDL cannot tell the size; readPixels then finds an empty buffer and returns
    // an empty image.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlRenderer::resizeOffscreen(int width, int height) {
    if (!isOffscreen()) return false;
    // The replacement is complete before anything of the present renderer is touched, so a failure
    // leaves the old frame and its textures in use.
    auto replacement = createOffscreen(width, height);
    if (!replacement) return false;
    // Taking both pointers out leaves nulls behind, so that the temporary's destructor does not
    // destroy the renderer and surface that now belong to this object.
    replaceRenderer(std::exchange(replacement->renderer_, nullptr),
                    std::exchange(replacement->surface_, nullptr));
    replacement.reset();
    return true;
}

// [SECTION] Frame

void SdlRenderer::onBeginFrame(Color4B c) {
    // Counted before the old copies are dropped, so a copy drawn in the previous frame has an age
    // of exactly 1 there.
    ++frameCount_;
    dropOldStretchedCopies();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::onEndFrame() {
    if (surface_) {
        // A surface has nothing to present, but SDL queues its draw commands. Until they are
        // flushed the surface lacks the last of them, and a window would be shown an unfinished
        // frame.
        SDL_RenderFlush(renderer_);
        if (window_) SDL_UpdateWindowSurface(window_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

void SdlRenderer::applyClip(const std::optional<PixelRect>& clip) {
    // Kept besides SDL's own clip because blendIntoSurface writes to the surface without going
    // through SDL and must clip by itself.
    clip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(renderer_, &rect);
}

Image SdlRenderer::readPixels() {
    Size size = getFrameSize();
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    if (rgba.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        logMessage("cannot read the frame's pixels: %s", SDL_GetError());
        return {};
    }
    return Image(w, h, std::move(rgba));
}

// [SECTION] Drawing

void SdlRenderer::submitTriangles(TextureHandle handle, const Vertex* vertices, std::size_t count,
                                  BlendMode blend) {
    SDL_Texture* texture = nullptr;
    TextureEntry* entry = nullptr;
    // Without the custom blend mode, premultiplied drawing is replaced by straight alpha: the
    // texture through straightCopy, the vertex colours through unpremultiplied, and ordinary
    // blending for both.
    bool fallback = blend == BlendMode::PremultipliedAlpha && !supportsPremultipliedBlending();
    SDL_BlendMode mode =
        blend == BlendMode::PremultipliedAlpha && !fallback ? premultipliedMode_ : sdlBlend(blend);
    // Handle 0 stands for no texture: the triangles are drawn in their vertex colours, and the
    // blend mode is then the renderer's instead of a texture's.
    if (handle != 0) {
        auto it = textures_.find(handle);
        if (it == textures_.end()) return;
        entry = &it->second;
        texture = fallback ? straightCopy(*entry) : entry->texture;
        // Only the fallback's straight copy can fail to be made here. The triangles are then
        // skipped, since premultiplied texels under ordinary blending would come out too dark.
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    vertices_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        Color4B c = v.color;
        if (fallback)
            c = {unpremultiplied(c.r, c.a), unpremultiplied(c.g, c.a), unpremultiplied(c.b, c.a), c.a};
        vertices_.push_back(
            {{v.position.x, v.position.y}, {c.r, c.g, c.b, c.a}, {v.texCoord.x, v.texCoord.y}});
    }
    // From here on entry is set as well, because a texture comes only from an entry. Other
    // renderers, and untextured triangles, take the whole list in one call.
    if (!software_ || !texture) {
        drawGeometry(texture, 0, vertices_.size());
        return;
    }
    // The software rasteriser: quads that are axis-aligned rectangles go as rectangle copies, other
    // quads straight into the surface we draw on, runs of other triangles as geometry, in their order.
    std::size_t first = 0;
    // A quad may start at any triangle, so the scan moves on by three vertices when none is found
    // and by six when one is. Fewer than six remaining vertices cannot hold a quad; they stay in
    // the run that the last drawGeometry draws.
    for (std::size_t i = 0; i + 6 <= vertices_.size();) {
        if (drawAsCopy(*entry, texture, &vertices_[i])) {
            drawGeometry(texture, first, i);
            i += 6;
            first = i;
        } else if (blendsDirectly() && isQuad(&vertices_[i])) {
            // The triangles waiting before this quad have to be drawn first, as the quad lies over
            // them. blendIntoSurface flushes SDL's queue before it writes.
            drawGeometry(texture, first, i);
            // Passes the caller's vertices and blend mode, not the converted ones in vertices_:
            // this way works from the original texture's texels, so the fallback's conversion must
            // not reach it.
            blendIntoSurface(*entry, vertices + i, 6, blend);
            i += 6;
            first = i;
        } else {
            i += 3;
        }
    }
    drawGeometry(texture, first, vertices_.size());
}

void SdlRenderer::submitQuadBatch(TextureHandle handle, const Vertex* vertices, std::size_t count,
                                  BlendMode blend) {
    // Skips the search for quads that submitTriangles makes: the caller vouches that the vertices
    // are quads of six. Untextured batches, unknown handles and renderers that cannot be written
    // to directly take the ordinary way.
    auto it = handle != 0 && blendsDirectly() ? textures_.find(handle) : textures_.end();
    if (it == textures_.end()) {
        submitTriangles(handle, vertices, count, blend);
        return;
    }
    blendIntoSurface(it->second, vertices, count, blend);
}

void SdlRenderer::blendIntoSurface(TextureEntry& entry, const Vertex* vertices, std::size_t count,
                                   BlendMode blend) {
    // The texels are read back once and kept until destroyEntry drops them. The object is made
    // before the reading, so a failed read leaves it empty and is not repeated at every draw.
    if (!entry.texels) {
        entry.texels = std::make_unique<ArgbTexels>();
        std::vector<std::uint8_t> rgba = readBack(entry.texture, {0, 0, entry.width, entry.height});
        if (!rgba.empty()) {
            entry.texels->width = entry.width;
            entry.texels->height = entry.height;
            entry.texels->texels.resize(rgba.size() / 4);
            for (std::size_t i = 0; i < entry.texels->texels.size(); ++i) {
                const std::uint8_t* p = &rgba[i * 4];
                // Packs RGBA bytes into an ARGB word: 11 22 33 44 in hexadecimal becomes 44112233.
                entry.texels->texels[i] =
                    std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            }
        }
    }
    quads_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        quads_.push_back({{v.position.x, v.position.y},
                          {v.color.r, v.color.g, v.color.b, v.color.a},
                          {v.texCoord.x, v.texCoord.y}});
    }
    // Without a clip the whole surface may be written to.
    const SDL_Rect clip = clip_ ? SDL_Rect{clip_->x, clip_->y, clip_->width, clip_->height}
                                : SDL_Rect{0, 0, surface_->w, surface_->h};
    SDL_RenderFlush(renderer_);  // what was queued before lies under the quads
    // The lock spans only the blending. Reading back the texels and flushing both make the
    // renderer draw, so they have to be finished before it.
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
    blendQuads(*surface_, clip, *entry.texels, quads_.data(), quads_.size(), blend);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

// Triangles first..end of vertices_. The software rasteriser's rectangle shortcut loses a texture
// turned by a right angle: such triangles are split at their centroid so that they draw as triangles.
void SdlRenderer::drawGeometry(SDL_Texture* texture, std::size_t first, std::size_t end) {
    if (first >= end) return;
    const SDL_Vertex* run = vertices_.data() + first;
    int count = static_cast<int>(end - first);
    if (software_ && texture) {
        split_.clear();
        for (std::size_t i = first; i < end; i += 3) {
            const SDL_Vertex* t = &vertices_[i];
            // Each such triangle becomes three, one per side with the centroid as third corner, so
            // a quad's two triangles turn into six. The added edges to the centroid run slantwise,
            // which keeps the pieces from being paired into a rectangle. The covered area stays
            // the same.
            if (axisAlignedWithTurnedTexture(t)) {
                SDL_Vertex m = centroid(t);
                split_.insert(split_.end(), {t[0], t[1], m, t[1], t[2], m, t[2], t[0], m});
            } else {
                split_.insert(split_.end(), t, t + 3);
            }
        }
        run = split_.data();
        count = static_cast<int>(split_.size());
    }
    SDL_RenderGeometry(renderer_, texture, run, count, nullptr, 0);
}

// Draws six vertices as one rectangle copy. True means the quad is dealt with, even if it was too
// thin to show; false means that nothing was drawn and the caller has to draw it another way.
bool SdlRenderer::drawAsCopy(TextureEntry& entry, SDL_Texture* texture, const SDL_Vertex* v) {
    std::optional<QuadCopy> copy = quadCopyOf(v, entry.width, entry.height);
    if (!copy) return false;
    const SDL_Rect& region = copy->source;
    const int shownW = copy->transposed ? region.h : region.w,
              shownH = copy->transposed ? region.w : region.h;
    // Unscaled within half a pixel counts as unscaled, so that the blitter copies instead of stretching.
    auto size = [](float drawn, int shown) {
        // A 32-texel side drawn 32.4 pixels long stays 32 and needs no stretching; drawn 40.6 long
        // it becomes 41. Whole sizes also let preparedCopy find the same copy again for quads that
        // differ by fractions of a pixel.
        return std::abs(drawn - static_cast<float>(shown)) < 0.5f ? shown
                                                                  : static_cast<int>(std::lround(drawn));
    };
    const int w = size(copy->target.w, shownW), h = size(copy->target.h, shownH);
    if (w <= 0 || h <= 0) return true;  // a sliver thinner than half a pixel: nothing to draw
    SDL_Texture* source = texture;
    const SDL_Rect* from = &region;
    // An upright, unflipped quad at its own size is copied from its region of the texture.
    // Anything else draws a prepared copy, which holds just the finished quad, hence the null
    // source rectangle.
    if (copy->transposed || copy->flip != SDL_FLIP_NONE || w != shownW || h != shownH) {
        source = preparedCopy(texture, *copy, w, h);
        from = nullptr;
        if (!source) return false;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // submitTriangles has set the wanted mode on the texture; a prepared copy does not have it yet
    // and gets it below.
    SDL_GetTextureBlendMode(texture, &mode);
    const SDL_Color c = v[0].color;
    // Alpha blending of opaque texels at full opacity is a plain copy.
    SDL_SetTextureBlendMode(
        source, mode == SDL_BLENDMODE_BLEND && entry.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : mode);
    // The colour is applied at the draw and is not part of the prepared copy's key, so quads in
    // different colours share one copy.
    SDL_SetTextureColorMod(source, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(source, c.a);
    // Rounding changed the size, so the rectangle is centred in the quad's true place: a side of
    // 32.4 drawn as 32 starts 0.2 pixels further in.
    const SDL_FRect to{copy->target.x + (copy->target.w - static_cast<float>(w)) / 2,
                       copy->target.y + (copy->target.h - static_cast<float>(h)) / 2, static_cast<float>(w),
                       static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, source, from, &to);
    // Geometry drawn later from the same texture carries its colour in the vertices and must not
    // be tinted twice. The blend mode has to return too: if the plain copy's mode stayed on the
    // texture, the next quad of the batch would read it above and a half-transparent one would be
    // drawn without blending.
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, mode);
    return true;
}

// [SECTION] Textures

SDL_Texture* SdlRenderer::uploadArgb(int width, int height, const std::uint8_t* rgba, bool unpremultiply) {
    const std::uint8_t* source = rgba;
    if (unpremultiply) {
        // Works on a copy, since the caller's pixels are const. scratch_ is a member so that its
        // memory serves again at the next upload.
        scratch_.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < scratch_.size(); i += 4) {
            std::uint8_t a = scratch_[i + 3];
            for (int k = 0; k < 3; ++k) scratch_[i + k] = unpremultiplied(scratch_[i + k], a);
        }
        source = scratch_.data();
    }
    // RGBA bytes to ARGB8888 words: a loop the compiler vectorises, several times faster than SDL's
    // general converter on sheet-sized images.
    auto toArgb = [source, width](int row, std::uint32_t* argb) {
        const std::uint8_t* p = source + static_cast<std::size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x, p += 4) {
            argb[x] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        }
    };
    // The software renderer's texture is a surface that locking hands out: the words go straight in.
    // Other renderers take them from a buffer of ours.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, TEXTURE_FORMAT,
                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    bool filled = false;
    if (texture && software_) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < height; ++y)
                toArgb(y, reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * pitch));
            SDL_UnlockTexture(texture);
            filled = true;
        }
    } else if (texture) {
        const std::size_t count = static_cast<std::size_t>(width) * height;
        std::unique_ptr<std::uint32_t[]> argb(new std::uint32_t[count]);  // left uninitialised: all written
        for (int y = 0; y < height; ++y) toArgb(y, argb.get() + static_cast<std::size_t>(y) * width);
        filled = SDL_UpdateTexture(texture, nullptr, argb.get(), width * 4) == 0;
    }
    // Reached by a texture that could not be made as well as by one that could not be locked or
    // updated, so the texture may be null here.
    if (!filled) {
        logMessage("cannot make a %dx%d texture: %s", width, height, SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

TextureHandle SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    // The handle 0 means failure. Drawing with it is still valid but comes out untextured.
    if (width <= 0 || height <= 0 || !rgba) return 0;
    SDL_Texture* texture = uploadArgb(width, height, rgba, false);
    if (!texture) return 0;
    TextureEntry entry{texture, width, height, nullptr, isOpaque(rgba, width, height)};
    TextureHandle handle = nextHandle_++;
    textures_.emplace(handle, std::move(entry));
    return handle;
}

void SdlRenderer::updateTexture(TextureHandle handle, const std::uint8_t* rgba) {
    auto it = textures_.find(handle);
    if (it == textures_.end() || !rgba) return;
    TextureEntry& entry = it->second;
    // The new texture is made before the old one is given up: if the upload fails, the old picture
    // stays. The pixels must have the size the texture was created with, because no other size is
    // passed in.
    SDL_Texture* replacement = uploadArgb(entry.width, entry.height, rgba, false);
    if (!replacement) return;
    // Also drops the straight copy, the texels and the prepared copies, which all show the old
    // pixels. The entry itself stays in the map, so the handle remains valid.
    destroyEntry(entry);
    entry.texture = replacement;
    entry.opaque = isOpaque(rgba, entry.width, entry.height);
}

void SdlRenderer::destroyTexture(TextureHandle handle) {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    destroyEntry(it->second);
    textures_.erase(it);
}

// Made at the first draw that needs it and kept in the entry. A failure leaves it null, so the
// next draw tries again.
SDL_Texture* SdlRenderer::straightCopy(TextureEntry& entry) {
    if (!entry.straight) {
        std::vector<std::uint8_t> rgba = readBack(entry.texture, {0, 0, entry.width, entry.height});
        if (!rgba.empty()) entry.straight = uploadArgb(entry.width, entry.height, rgba.data(), true);
    }
    return entry.straight;
}

// The region as the copy shows it, made once: turned upright and flipped on the CPU from its pixels
// read back, then stretched to w x h by the renderer's own linear scaling onto a target texture (the
// same stretch SDL's software copy makes into a scratch surface at every scaled draw).
SDL_Texture* SdlRenderer::preparedCopy(SDL_Texture* texture, const QuadCopy& copy, int w, int h) {
    // Everything that changes the copy's pixels is in the key. The texture is known by its
    // pointer, and SDL may give a later texture the same address; that is why destroyEntry removes
    // the copies of a texture that goes.
    const PreparedKey key{texture,
                          copy.source.x,
                          copy.source.y,
                          copy.source.w,
                          copy.source.h,
                          copy.transposed,
                          static_cast<int>(copy.flip),
                          w,
                          h};
    if (auto it = prepared_.find(key); it != prepared_.end()) {
        it->second.lastUsed = frameCount_;
        return it->second.texture;
    }
    const SDL_Rect& region = copy.source;
    SDL_Texture* base = texture;
    SDL_Rect baseRegion = region;
    if (copy.transposed || copy.flip != SDL_FLIP_NONE) {
        base = nullptr;
        std::vector<std::uint8_t> rgba = readBack(texture, region);
        if (!rgba.empty()) {
            const int outW = copy.transposed ? region.h : region.w,
                      outH = copy.transposed ? region.w : region.h;
            std::vector<std::uint8_t> arranged(rgba.size());
            for (int y = 0; y < outH; ++y) {
                for (int x = 0; x < outW; ++x) {
                    // Goes from the output pixel back to its source: flips first, in the frame's
                    // axes, then the swap. A region 4 wide and 2 high is shown transposed as 2 by
                    // 4; output pixel (1, 3) comes from source pixel (3, 1), or from (3, 0) when
                    // flipped horizontally.
                    const int fx = (copy.flip & SDL_FLIP_HORIZONTAL) ? outW - 1 - x : x;
                    const int fy = (copy.flip & SDL_FLIP_VERTICAL) ? outH - 1 - y : y;
                    const int sx = copy.transposed ? fy : fx, sy = copy.transposed ? fx : fy;
                    std::copy_n(&rgba[(static_cast<std::size_t>(sy) * region.w + sx) * 4], 4,
                                &arranged[(static_cast<std::size_t>(y) * outW + x) * 4]);
                }
            }
            base = uploadArgb(outW, outH, arranged.data(), false);
            baseRegion = {0, 0, outW, outH};
        }
    }
    // The cache must end up with a texture of its own, never the source itself. That holds because
    // drawAsCopy calls this only for a quad that is turned, flipped or scaled.
    SDL_Texture* made = base;
    if (base && (w != baseRegion.w || h != baseRegion.h)) {
        made = stretchedCopy(base, baseRegion, w, h);
        // The turned texture was only a step towards the stretched one. The caller's texture must
        // survive, hence the comparison.
        if (base != texture) SDL_DestroyTexture(base);
    }
    const bool stretched = made && made != base;
    const std::size_t bytes = stretched ? static_cast<std::size_t>(w) * h * 4 : 0;
    // A null result is stored as well. drawAsCopy then returns false for this key at once, instead
    // of repeating a failing read or stretch at every draw. Only stretched copies count towards
    // the byte limit.
    prepared_.emplace(key, Prepared{made, frameCount_, bytes});
    stretchedBytes_ += bytes;
    return made;
}

SDL_Texture* SdlRenderer::stretchedCopy(SDL_Texture* texture, const SDL_Rect& region, int w, int h) {
    SDL_Texture* target = SDL_CreateTexture(renderer_, TEXTURE_FORMAT, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    bool made = false;
    // If the target is refused, withTarget returns without running the copy; made stays false and
    // the texture is given up.
    withTarget(target, texture, [&] { made = SDL_RenderCopy(renderer_, texture, &region, nullptr) == 0; });
    if (!made) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    return target;
}

// Runs draw with the target texture as the render target and the texture drawn as it is (no
// blending, no colour), then restores both and the clip.
template <typename Draw>
void SdlRenderer::withTarget(SDL_Texture* target, SDL_Texture* texture, Draw&& draw) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_Rect clip;
    // The clip is read before the switch, while the frame is still the target.
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    // Nothing has been changed up to this point, so there is nothing to restore. Callers notice a
    // refusal by their own flag, which draw did not set.
    if (SDL_SetRenderTarget(renderer_, target) != 0) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    draw();
    // Goes back to the renderer's default target, not to an earlier one, so calls must not be
    // nested.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
}

// The texture's pixels in the region as straight RGBA bytes, copied as they are onto a target texture
// and read from there (the renderer keeps no pixels of its own); empty on failure.
std::vector<std::uint8_t> SdlRenderer::readBack(SDL_Texture* texture, const SDL_Rect& region) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(region.w) * region.h * 4);
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, TEXTURE_FORMAT, SDL_TEXTUREACCESS_TARGET, region.w, region.h);
    bool read = false;
    if (target) {
        withTarget(target, texture, [&] {
            // The pixels are read inside the same call because SDL reads from the current target.
            // With blending off, the copy overwrites the new target's undefined contents and
            // carries the alpha over unchanged.
            read = SDL_RenderCopy(renderer_, texture, &region, nullptr) == 0 &&
                   SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                        region.w * 4) == 0;
        });
        SDL_DestroyTexture(target);
    }
    if (!read) {
        logMessage("cannot read back a %dx%d texture region: %s", region.w, region.h, SDL_GetError());
        return {};
    }
    return rgba;
}

void SdlRenderer::dropOldStretchedCopies() {
    // Sizes that no longer show (a scale action has moved on) go after a while.
    dropPrepared([&](const PreparedKey& key, const Prepared& copy) {
        // A transposed copy shows the region's height as its width, so the sides are swapped
        // before comparing. Copies only turned or flipped are not stretched and stay for as long
        // as their texture does.
        const bool stretched = key.w != (key.transposed ? key.regionH : key.regionW) ||
                               key.h != (key.transposed ? key.regionW : key.regionH);
        // A copy last drawn in frame 100 goes in frame 221, when its age of 121 first exceeds the
        // limit.
        return stretched && frameCount_ - copy.lastUsed > kStretchedCopyFrames;
    });
    // Then the least recently drawn copies go one by one until the rest fit. A 512x512 copy takes
    // 1 MiB, so 24 of them are within the limit and a 25th pushes one out. Copies drawn in the
    // previous frame are passed over, since they are likely to be wanted again now.
    while (stretchedBytes_ > kStretchedCopyBytes) {
        auto oldest = prepared_.end();
        for (auto it = prepared_.begin(); it != prepared_.end(); ++it) {
            const Prepared& copy = it->second;
            if (copy.stretchedBytes > 0 && copy.lastUsed + 1 < frameCount_ &&
                (oldest == prepared_.end() || copy.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        if (oldest == prepared_.end()) return;  // all drawn in the last frame: they stay
        SDL_DestroyTexture(oldest->second.texture);
        stretchedBytes_ -= oldest->second.stretchedBytes;
        prepared_.erase(oldest);
    }
}

void SdlRenderer::destroyEntry(TextureEntry& entry) {
    // Has to come first: the prepared copies are found by the two pointers that are cleared below.
    // Copies may have been made from the straight texture too, when the fallback was drawing.
    dropPrepared([&](const PreparedKey& key, const Prepared&) {
        return key.source == entry.texture || key.source == entry.straight;
    });
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.straight) SDL_DestroyTexture(entry.straight);
    // updateTexture goes on using the entry, so no pointer to a destroyed texture may stay in it.
    // With the texels reset, the next direct blend reads the new pixels back.
    entry.texture = entry.straight = nullptr;
    entry.texels.reset();
}

}  // namespace engine
