#include "lime/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "lime/Log.h"

namespace lime {
namespace {

// Larger textures are refused before SDL is asked (the software renderer has no limit).
constexpr int MAX_TEXTURE_SIDE = 16384;

SDL_Renderer* sdl(void* handle) { return static_cast<SDL_Renderer*>(handle); }
SDL_Texture* sdlTexture(void* handle) { return static_cast<SDL_Texture*>(handle); }

// The context each of SDL's OpenGL render drivers asks of its window.
struct GlContext {
  const char* driver;
  int profile;
  int major;
  int minor;
};
constexpr GlContext GL_CONTEXTS[] = {
    {"opengl", 0, 2, 1},
    {"opengles2", SDL_GL_CONTEXT_PROFILE_ES, 2, 0},
    {"opengles", SDL_GL_CONTEXT_PROFILE_ES, 1, 1},
};

const GlContext* glContext(const char* driver) {
  for (const GlContext& context : GL_CONTEXTS)
    if (SDL_strcasecmp(driver, context.driver) == 0) return &context;
  return nullptr;
}

// The index of the render driver named `name`, or -1.
int driverNamed(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcasecmp(info.name, name) == 0) return i;
  }
  return -1;
}

int firstAccelerated() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0) return i;
  }
  return -1;
}

bool accelerated(int index) {
  SDL_RendererInfo info{};
  return index >= 0 && SDL_GetRenderDriverInfo(index, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

// The accelerated driver SDL_CreateRenderer would take: the one SDL_RENDER_DRIVER names,
// else the first; -1 when the hint names the software renderer or there is none.
int acceleratedDriver() {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const int hinted = hint && *hint ? driverNamed(hint) : -1;
  if (hinted >= 0) return accelerated(hinted) ? hinted : -1;
  return firstAccelerated();
}

bool hintIs(const char* hint, std::initializer_list<const char*> values) {
  for (const char* value : values)
    if (SDL_strcasecmp(hint, value) == 0) return true;
  return false;
}

// The software renderer draws into the window's frame buffer, which SDL on its own would
// show through a texture of a GL driver, remaking the window for it. It is shown
// directly unless SDL_FRAMEBUFFER_ACCELERATION asks for that driver: then its index.
int framebufferDriver() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (!hint || hintIs(hint, {"0", "false", "software"})) return -1;
  if (hintIs(hint, {"1", "true"})) return firstAccelerated();
  return driverNamed(hint);
}

// Sets the context attributes that the OpenGL driver `index` asks of its window; false
// when it is no OpenGL driver.
bool prepareGlContext(int index) {
  SDL_RendererInfo info{};
  if (index < 0 || SDL_GetRenderDriverInfo(index, &info) != 0) return false;
  const GlContext* context = glContext(info.name);
  if (!context) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, context->profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, context->major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, context->minor);
  return true;
}

SDL_Renderer* makeSoftwareRenderer(SDL_Window* window, Uint32 sync) {
  framebufferDriver();
  const int software = driverNamed("software");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, software, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | sync);
  if (!renderer) renderer = SDL_CreateRenderer(window, software, SDL_RENDERER_SOFTWARE | sync);
  return renderer;
}

SDL_Renderer* makeRenderer(SDL_Window* window, const RenderDriver& driver, bool vsync) {
  const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = nullptr;
  if (driver.index >= 0)
    renderer = SDL_CreateRenderer(window, driver.index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
  return renderer ? renderer : makeSoftwareRenderer(window, sync);
}

Uint8 toByte(float unit) {
  if (!(unit > 0)) return 0;
  return static_cast<Uint8>(std::lround(std::min(unit, 1.0f) * 255.0f));
}

void setDrawColor(SDL_Renderer* renderer, std::uint32_t argb) {
  SDL_SetRenderDrawColor(renderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}

// The window's drawable size in pixels (SDL reports the target's size while one is set).
void outputSize(void* window, int& width, int& height) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
  SDL_GetWindowSizeInPixels(static_cast<SDL_Window*>(window), &width, &height);
#else
  SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
#endif
}

bool validSize(int width, int height) {
  return width > 0 && height > 0 && width <= MAX_TEXTURE_SIDE && height <= MAX_TEXTURE_SIDE;
}

// A blended ARGB texture, or null after a log line.
SDL_Texture* makeStaticTexture(SDL_Renderer* renderer, int width, int height) {
  if (!validSize(width, height)) {
    trace("lime/Renderer", __LINE__, "Refusing a texture of " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    trace("lime/Renderer", __LINE__, std::string("Cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// A copy of whole pixels to whole pixels, one for one.
bool unscaledWhole(const SDL_Rect& source, const SDL_FRect& target) {
  return float(source.w) == target.w && float(source.h) == target.h && std::floor(target.x) == target.x &&
         std::floor(target.y) == target.y;
}

// Cuts an unscaled copy down to the texture's content rectangle; false when nothing of
// the content is in `source`.
bool trimToContent(const Texture& texture, SDL_Rect& source, SDL_FRect& target) {
  int cx = 0, cy = 0, cw = 0, ch = 0;
  texture.content(cx, cy, cw, ch);
  const int left = std::max(source.x, cx);
  const int top = std::max(source.y, cy);
  const int right = std::min(source.x + source.w, cx + cw);
  const int bottom = std::min(source.y + source.h, cy + ch);
  if (right <= left || bottom <= top) return false;
  target = {target.x + float(left - source.x), target.y + float(top - source.y), float(right - left),
            float(bottom - top)};
  source = {left, top, right - left, bottom - top};
  return true;
}

SDL_Rect wholePixels(const FRect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.w)),
          static_cast<int>(std::lround(r.h))};
}

}  // namespace

RenderDriver RenderDriver::pick(bool hardware) {
  RenderDriver driver;
  driver.index = hardware ? acceleratedDriver() : -1;
  driver.openGL = prepareGlContext(driver.index >= 0 ? driver.index : framebufferDriver());
  return driver;
}

Renderer::Renderer(void* window, RenderDriver driver, bool vsync, int logicalWidth, int logicalHeight)
    : window_(window) {
  static std::atomic<std::uint64_t> made{0};
  id_ = ++made;
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  handle_ = makeRenderer(static_cast<SDL_Window*>(window), driver, vsync);
  if (!handle_) throw std::runtime_error(SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl(handle_), &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  name_ = info.name ? info.name : "";
  SDL_SetRenderDrawBlendMode(sdl(handle_), SDL_BLENDMODE_BLEND);
  setLogicalSize(logicalWidth, logicalHeight);
  if (!software_) warmUp();
}

// A GPU driver may build its pipeline for each kind of draw when that kind is first
// used; on llvmpipe that costs milliseconds apiece. Every kind of draw the engine makes
// is made once here, in a corner, so no frame of the game pays for it.
void Renderer::warmUp() {
  const std::uint32_t solid[] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  const std::uint32_t holed[] = {0xFFFFFFFFu, 0x00000000u, 0x80FFFFFFu, 0xFFFFFFFFu};
  // Sides of powers of two and others, which some drivers sample differently.
  const std::unique_ptr<Texture> textures[] = {createTexture(2, 2, solid), createTexture(2, 2, holed),
                                               createTexture(3, 1, solid), createTexture(3, 1, holed)};
  DrawOptions tinted;
  tinted.tint = 0x808080;
  DrawOptions faded = tinted;
  faded.alpha = 0.5f;
  DrawOptions turned = faded;
  turned.angle = 30;
  for (const std::unique_ptr<Texture>& texture : textures) {
    for (const DrawOptions& options : {DrawOptions{}, tinted, faded, turned}) draw(*texture, {}, {0, 0, 2, 2}, options);
  }
  fillRect({0, 0, 2, 2}, 0xFF000000u);
  fillRect({0, 0, 2, 2}, 0x80000000u);
  SDL_RenderFlush(sdl(handle_));
  clear(0);
}

Renderer::~Renderer() {
  for (Texture* texture : textures_) {
    if (texture->handle_) SDL_DestroyTexture(sdlTexture(texture->handle_));
    texture->owner_ = nullptr;
    texture->handle_ = nullptr;
  }
  if (target_) SDL_DestroyTexture(sdlTexture(target_));
  SDL_DestroyRenderer(sdl(handle_));
}

std::unique_ptr<Texture> Renderer::createTexture(int width, int height, const std::uint32_t* argb) {
  SDL_Texture* texture = makeStaticTexture(sdl(handle_), width, height);
  if (!texture) return std::unique_ptr<Texture>(new Texture(nullptr, nullptr, 0, 0));
  std::unique_ptr<Texture> result(new Texture(this, texture, width, height));
  textures_.insert(result.get());
  if (argb) {
    result->upload(argb);
  } else {
    const std::vector<std::uint32_t> clear(static_cast<std::size_t>(width) * height, 0);
    result->upload(clear.data());
  }
  return result;
}

// Decides where this frame is drawn: straight to the window when its drawable size is
// the logical size, else into the logical-size texture.
void Renderer::openFrame() {
  if (frameOpen_) return;
  frameOpen_ = true;
  int outW = 0, outH = 0;
  outputSize(window_, outW, outH);
  const bool direct = outW == logicalWidth_ && outH == logicalHeight_;
  if (direct) {
    dropTarget();
    return;
  }
  if (!target_ && !targetRefused_) makeTarget();
  if (target_) SDL_SetRenderTarget(sdl(handle_), sdlTexture(target_));
}

void Renderer::makeTarget() {
  target_ = SDL_CreateTexture(sdl(handle_), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, logicalWidth_,
                              logicalHeight_);
  if (!target_ || SDL_SetRenderTarget(sdl(handle_), sdlTexture(target_)) != 0) {
    trace("lime/Renderer", __LINE__, std::string("Drawing straight to the window, unscaled: ") + SDL_GetError());
    if (target_) SDL_DestroyTexture(sdlTexture(target_));
    target_ = nullptr;
    targetRefused_ = true;
    return;
  }
  SDL_SetTextureBlendMode(sdlTexture(target_), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(sdlTexture(target_), SDL_ScaleModeNearest);
}

void Renderer::dropTarget() {
  if (!target_) return;
  SDL_SetRenderTarget(sdl(handle_), nullptr);
  SDL_DestroyTexture(sdlTexture(target_));
  target_ = nullptr;
}

bool Renderer::coversFrame(const FRect& rect) const {
  return rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= float(logicalWidth_) &&
         rect.y + rect.h >= float(logicalHeight_);
}

void Renderer::fillPending() {
  openFrame();
  if (!clearPending_) return;
  clearPending_ = false;
  setDrawColor(sdl(handle_), 0xFF000000u | clearColor_);
  SDL_RenderClear(sdl(handle_));
}

void Renderer::clear(std::uint32_t rgb) {
  openFrame();
  clearPending_ = true;
  clearColor_ = rgb & 0xFFFFFF;
}

void Renderer::draw(const Texture& texture, const FRect& src, const FRect& dst, const DrawOptions& options) {
  if (texture.owner_ != this || !texture.handle_) return;
  SDL_Texture* t = sdlTexture(texture.handle_);
  const Uint8 alpha = toByte(options.alpha);
  const bool blend = !texture.opaque_ || alpha < 0xFF;
  const bool plain = options.angle == 0 && !options.flipX && !options.flipY;
  SDL_Rect source = src.w > 0 && src.h > 0 ? wholePixels(src) : SDL_Rect{0, 0, texture.width_, texture.height_};
  SDL_FRect target{dst.x, dst.y, dst.w, dst.h};
  if (plain && unscaledWhole(source, target) && !trimToContent(texture, source, target)) return;
  // An opaque copy over the whole frame leaves nothing of the pending fill to see.
  if (clearPending_ && !blend && plain && coversFrame(dst)) clearPending_ = false;
  fillPending();
  if (texture.blending_ != blend) {
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    texture.blending_ = blend;
  }
  SDL_SetTextureColorMod(t, (options.tint >> 16) & 0xFF, (options.tint >> 8) & 0xFF, options.tint & 0xFF);
  SDL_SetTextureAlphaMod(t, alpha);
  if (plain) {
    if (blend && alpha == 0xFF && texture.opaqueBandCount_ > 0 && unscaledWhole(source, target)) {
      copyInBands(texture, source.x, source.y, source.w, source.y + source.h, target.x, target.y);
    } else {
      SDL_RenderCopyF(sdl(handle_), t, &source, &target);  // far cheaper than the Ex copy in software
    }
    return;
  }
  const SDL_FPoint centre{options.originX, options.originY};
  const int flip = (options.flipX ? SDL_FLIP_HORIZONTAL : 0) | (options.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(sdl(handle_), t, &source, &target, options.angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

// In horizontal pieces: the texture's opaque bands without blending, the rows between
// them blended.
void Renderer::copyInBands(const Texture& texture, int left, int top, int w, int bottom, float x, float y) {
  SDL_Texture* t = sdlTexture(texture.handle_);
  const auto copyRows = [&](int from, int to, bool blend) {
    if (to <= from) return;
    if (texture.blending_ != blend) {
      SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      texture.blending_ = blend;
    }
    const SDL_Rect part{left, from, w, to - from};
    const SDL_FRect at{x, y + float(from - top), float(w), float(to - from)};
    SDL_RenderCopyF(sdl(handle_), t, &part, &at);
  };
  int row = top;
  for (int i = 0; i < texture.opaqueBandCount_ && row < bottom; ++i) {
    const Texture::Rows& band = texture.opaqueBand(i);
    if (band.bottom <= row) continue;
    const int start = std::min(std::max(band.top, row), bottom);
    const int end = std::min(band.bottom, bottom);
    copyRows(row, start, true);
    copyRows(start, end, false);
    row = std::max(row, end);
  }
  copyRows(row, bottom, true);
}

void Renderer::fillRect(const FRect& rect, std::uint32_t argb) {
  // An opaque fill needs no blending, which the software renderer does pixel by pixel.
  const bool opaque = (argb >> 24) == 0xFF;
  if (clearPending_ && opaque && coversFrame(rect)) {
    clearColor_ = argb & 0xFFFFFF;
    return;
  }
  fillPending();
  if (opaque) SDL_SetRenderDrawBlendMode(sdl(handle_), SDL_BLENDMODE_NONE);
  setDrawColor(sdl(handle_), argb);
  const SDL_FRect area{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(sdl(handle_), &area);
  if (opaque) SDL_SetRenderDrawBlendMode(sdl(handle_), SDL_BLENDMODE_BLEND);
}

void Renderer::present() {
  fillPending();
  if (target_) {
    SDL_SetRenderTarget(sdl(handle_), nullptr);
    SDL_SetRenderDrawColor(sdl(handle_), 0, 0, 0, 0xFF);
    SDL_RenderClear(sdl(handle_));
    const FRect box = letterbox();
    const SDL_FRect area{box.x, box.y, box.w, box.h};
    SDL_RenderCopyF(sdl(handle_), sdlTexture(target_), nullptr, &area);
  }
  SDL_RenderPresent(sdl(handle_));
  frameOpen_ = false;
}

void Renderer::setLogicalSize(int width, int height) {
  if (!validSize(width, height)) {
    trace("lime/Renderer", __LINE__, "Ignoring a logical size of " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  logicalWidth_ = width;
  logicalHeight_ = height;
  dropTarget();
  targetRefused_ = false;
  frameOpen_ = false;
  clear(0);
}

FRect Renderer::letterbox() const {
  int outW = 0, outH = 0;
  outputSize(window_, outW, outH);
  if (outW <= 0 || outH <= 0) return {0, 0, float(logicalWidth_), float(logicalHeight_)};
  const float scale = std::min(float(outW) / float(logicalWidth_), float(outH) / float(logicalHeight_));
  const float w = float(logicalWidth_) * scale;
  const float h = float(logicalHeight_) * scale;
  return {(float(outW) - w) / 2, (float(outH) - h) / 2, w, h};
}

void Renderer::toLogical(float& x, float& y) const {
  if (targetRefused_) {  // frames are drawn unscaled at the window's top-left
    x = std::clamp(x, 0.0f, float(logicalWidth_));
    y = std::clamp(y, 0.0f, float(logicalHeight_));
    return;
  }
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &winW, &winH);
  outputSize(window_, outW, outH);
  const FRect box = letterbox();
  const float px = winW > 0 ? x * float(outW) / float(winW) : x;
  const float py = winH > 0 ? y * float(outH) / float(winH) : y;
  x = box.w > 0 ? (px - box.x) * float(logicalWidth_) / box.w : px;
  y = box.h > 0 ? (py - box.y) * float(logicalHeight_) / box.h : py;
  x = std::clamp(x, 0.0f, float(logicalWidth_));
  y = std::clamp(y, 0.0f, float(logicalHeight_));
}

std::vector<std::uint32_t> Renderer::readPixels(int& width, int& height) {
  fillPending();
  width = logicalWidth_;
  height = logicalHeight_;
  if (!target_) {
    // Unscaled in the window: what of the logical area the window holds.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl(handle_), &outW, &outH);
    width = std::min(width, outW);
    height = std::min(height, outH);
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
  const SDL_Rect area{0, 0, width, height};
  if (SDL_RenderReadPixels(sdl(handle_), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) {
    trace("lime/Renderer", __LINE__, std::string("Cannot read the frame: ") + SDL_GetError());
  }
  for (std::uint32_t& p : pixels) p |= 0xFF000000u;
  return pixels;
}

}  // namespace lime
