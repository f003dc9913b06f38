#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>

#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;  // the software blitters' fast path

std::uint8_t unpremultiplied(std::uint8_t channel, std::uint8_t alpha) {
    if (alpha == 0) return 0;
    return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// True when the triangle's edges run along the pixel axes while its texture runs across them (a
// texture turned by a right angle): the case SDL's software rectangle shortcut draws wrongly.
bool axisAlignedWithTurnedTexture(const SDL_Vertex* t) {
    auto sameX = [](const SDL_Vertex& a, const SDL_Vertex& b) { return a.position.x == b.position.x; };
    auto sameY = [](const SDL_Vertex& a, const SDL_Vertex& b) { return a.position.y == b.position.y; };
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex &a = t[i], &b = t[(i + 1) % 3];
        // Along a vertical edge the texture's u must stay; along a horizontal edge its v must stay.
        if (sameX(a, b) && a.tex_coord.x != b.tex_coord.x) return true;
        if (sameY(a, b) && a.tex_coord.y != b.tex_coord.y) return true;
    }
    return false;
}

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
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, TEXTURE_FORMAT);
    if (!surface) {
        logMessage("cannot make a %dx%d offscreen surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logMessage("cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        logMessage("cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    detectBlendSupport();
}

SdlRenderer::~SdlRenderer() {
    for (auto& [handle, entry] : textures_) destroyEntry(entry);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::detectBlendSupport() {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Texture* probe = SDL_CreateTexture(renderer_, TEXTURE_FORMAT, SDL_TEXTUREACCESS_STATIC, 1, 1);
    bool supported = probe && SDL_SetTextureBlendMode(probe, mode) == 0 &&
                     SDL_SetRenderDrawBlendMode(renderer_, mode) == 0;
    if (probe) SDL_DestroyTexture(probe);
    premultipliedMode_ = supported ? mode : SDL_BLENDMODE_INVALID;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::hasVsync() const {
    SDL_RendererInfo info;
    return !surface_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::string SdlRenderer::getBackendName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return std::string(info.name) + (surface_ ? " (offscreen)" : "");
}

Size SdlRenderer::getFrameSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlRenderer::resizeOffscreen(int width, int height) {
    if (!surface_) return false;
    auto replacement = createOffscreen(width, height);
    if (!replacement) return false;
    // Textures belong to one SDL_Renderer: the old ones go with it, and textures upload again at their
    // next draw because the liveness token is renewed.
    std::swap(renderer_, replacement->renderer_);
    std::swap(surface_, replacement->surface_);
    std::swap(textures_, replacement->textures_);
    replacement.reset();
    renewLivenessToken();
    detectBlendSupport();
    return true;
}

// [SECTION] Frame

void SdlRenderer::onBeginFrame(Color4B c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::onEndFrame() {
    if (surface_) {
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

void SdlRenderer::applyClip(const std::optional<PixelRect>& clip) {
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
    bool fallback = blend == BlendMode::PremultipliedAlpha && !supportsPremultipliedBlending();
    SDL_BlendMode mode =
        blend == BlendMode::PremultipliedAlpha && !fallback ? premultipliedMode_ : sdlBlend(blend);
    if (handle != 0) {
        auto it = textures_.find(handle);
        if (it == textures_.end()) return;
        texture = fallback ? straightCopy(it->second) : it->second.texture;
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    vertices_.clear();
    for (std::size_t i = 0; i < count; i += 3) {
        SDL_Vertex t[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const Vertex& v = vertices[i + k];
            Color4B c = v.color;
            if (fallback)
                c = {unpremultiplied(c.r, c.a), unpremultiplied(c.g, c.a), unpremultiplied(c.b, c.a), c.a};
            t[k] = {{v.position.x, v.position.y}, {c.r, c.g, c.b, c.a}, {v.texCoord.x, v.texCoord.y}};
        }
        if (software_ && texture && axisAlignedWithTurnedTexture(t)) {
            SDL_Vertex m = centroid(t);
            vertices_.insert(vertices_.end(), {t[0], t[1], m, t[1], t[2], m, t[2], t[0], m});
        } else {
            vertices_.insert(vertices_.end(), t, t + 3);
        }
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

// [SECTION] Textures

SDL_Texture* SdlRenderer::uploadArgb(int width, int height, const std::uint8_t* rgba, bool unpremultiply) {
    const std::uint8_t* source = rgba;
    if (unpremultiply) {
        scratch_.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < scratch_.size(); i += 4) {
            std::uint8_t a = scratch_[i + 3];
            for (int k = 0; k < 3; ++k) scratch_[i + k] = unpremultiplied(scratch_[i + k], a);
        }
        source = scratch_.data();
    }
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(width) * height * 4);
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, source, width * 4, TEXTURE_FORMAT,
                          argb.data(), width * 4) != 0) {
        logMessage("cannot convert texture pixels: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, TEXTURE_FORMAT, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4) != 0) {
        logMessage("cannot make a %dx%d texture: %s", width, height, SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

TextureHandle SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    SDL_Texture* texture = uploadArgb(width, height, rgba, false);
    if (!texture) return 0;
    TextureEntry entry{texture, width, height, {}, nullptr};
    if (!supportsPremultipliedBlending())
        entry.pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    TextureHandle handle = nextHandle_++;
    textures_.emplace(handle, std::move(entry));
    return handle;
}

void SdlRenderer::updateTexture(TextureHandle handle, const std::uint8_t* rgba) {
    auto it = textures_.find(handle);
    if (it == textures_.end() || !rgba) return;
    TextureEntry& entry = it->second;
    SDL_Texture* replacement = uploadArgb(entry.width, entry.height, rgba, false);
    if (!replacement) return;
    destroyEntry(entry);
    entry.texture = replacement;
    if (!supportsPremultipliedBlending())
        entry.pixels.assign(rgba, rgba + static_cast<std::size_t>(entry.width) * entry.height * 4);
}

void SdlRenderer::destroyTexture(TextureHandle handle) {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    destroyEntry(it->second);
    textures_.erase(it);
}

SDL_Texture* SdlRenderer::straightCopy(TextureEntry& entry) {
    if (!entry.straight && !entry.pixels.empty()) {
        entry.straight = uploadArgb(entry.width, entry.height, entry.pixels.data(), true);
    }
    return entry.straight;
}

void SdlRenderer::destroyEntry(TextureEntry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.straight) SDL_DestroyTexture(entry.straight);
    entry.texture = entry.straight = nullptr;
    entry.pixels.clear();
}

}  // namespace engine
