// Snapshots: a node, or the scene the director is running, drawn as one whole frame into a renderer
// and read back as an RGBA image (first row at the top, the renderer's frame size), for screens that
// show a picture of the level behind them and for sharing a screenshot.
//
// The node is drawn as the director draws a scene: from the root, with the renderer's world-to-frame
// transform, over the clear colour. The renderer's frame is used as the drawing surface, so call these
// between frames (from updates, actions, touch handlers), never while a frame is being drawn; the
// next frame clears it again. Works with every renderer (the null one gives a frame of the clear
// colour). Depends on the director for the running scene and the renderer it draws with.
#pragma once

#include "engine/base/Color.h"
#include "engine/render/Image.h"

namespace engine {

class Node;
class Renderer;
class Texture2D;

// The node and its children as a frame; empty for a null node or when the renderer cannot read back.
Image renderNodeToImage(Renderer& renderer, Node* node, Color4B clearColor = {0, 0, 0, 255});

// The director's running scene as a frame (what the screen shows now); empty without one.
Image captureFrame(Renderer& renderer, Color4B clearColor = {0, 0, 0, 255});
// The same with the director's renderer; empty (and a logged line) when the director has none.
Image captureFrame(Color4B clearColor = {0, 0, 0, 255});
// A texture (autoreleased) of captureFrame(clearColor); null when there is no frame to capture.
Texture2D* captureFrameTexture(Color4B clearColor = {0, 0, 0, 255});

}  // namespace engine
