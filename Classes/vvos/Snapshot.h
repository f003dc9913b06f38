// Snapshots of the screen: what the player sees now, as an image, a texture or a sprite. The pause and
// defeat screens show one behind their panels, and sharing sends one.
//
// The frame is drawn again from the running scene into the director's renderer and read back
// (engine/render/FrameCapture.h), so a snapshot never shows a half-drawn frame. Without a renderer (a
// headless run) there is nothing to read: the image is empty and the texture and sprite are null.
// Depends on the engine's frame capture and the framework's sprite and screen metrics. Engine thread
// only, between frames (updates, actions, touch handlers).
#pragma once

#include "engine/render/Image.h"

namespace engine {
class Texture2D;
}  // namespace engine
class VVSprite;

// RGBA, first row at the top, the frame's size in pixels; with half, half of it each way, every pixel the
// rounded mean of a 2 x 2 block (an odd last row or column is dropped). The second flag has no effect.
engine::Image vv_snapShootImage(bool half, bool unused = false);
// A texture of vv_snapShootImage (autoreleased), or null when there is no frame.
engine::Texture2D* vv_snapShootTexture(bool half, bool unused = false);
// A sprite of that texture at the centre of the visible area, scaled to the visible width; null when
// there is no frame.
VVSprite* vv_snapShootSprite(bool half);
