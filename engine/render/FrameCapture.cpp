/*
 * Draws a node tree into the renderer's frame and reads the pixels back. The capture functions
 * form a chain ending in renderNodeToImage: one supplies the director's renderer, the next its
 * running scene, and a missing link yields an empty image.
 */
#include "engine/render/FrameCapture.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"

namespace engine {

Image renderNodeToImage(Renderer& renderer, Node* node, Color4B clearColor) {
    if (!node) return {};
    // The clear must precede the drawing, and the read must follow it.
    renderer.beginFrame(clearColor);
    node->visit(renderer, AffineTransform::identity());
    return renderer.readPixels();
}

Image captureFrame(Renderer& renderer, Color4B clearColor) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        logMessage("no running scene to capture");
        return {};
    }
    return renderNodeToImage(renderer, scene, clearColor);
}

Image captureFrame(Color4B clearColor) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        logMessage("the director has no renderer; no frame to capture");
        return {};
    }
    return captureFrame(*renderer, clearColor);
}

Texture2D* captureFrameTexture(Color4B clearColor) {
    Image image = captureFrame(clearColor);
    // One check covers a missing renderer, a missing scene and a failed read.
    return image.empty() ? nullptr : Texture2D::create(image);
}

}  // namespace engine
