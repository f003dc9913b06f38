// VVShaderHueState: a shader state that draws its node with the hue turned by an angle, through the
// hue program of VVShader.
//
// The colour matrix is the rotation by the hue about the grey axis (1, 1, 1) of RGB space, so greys
// stay grey and a red turned by 120 degrees becomes green. It goes to the uniform "u_hue", the node's
// displayed opacity / 255 to "u_alpha"; the renderer draws texels as (u_hue x rgb, u_alpha x alpha)
// in place of the node's colour. The opacity is not multiplied into the matrix: our textures carry
// straight alpha, which fades the colour already (premultiplied textures are faded in all four
// channels by the renderer). The uniforms are refreshed before every draw, so opacity actions show
// without a call to updateColor. Depends on the engine's ShaderState and Renderer colour matrix.
// Engine thread only.
#pragma once

#include "engine/render/ColorMatrix.h"
#include "engine/render/ShaderState.h"
#include "engine/scene/Node.h"

class VVShaderHueState : public engine::ShaderState {
public:
    // A new autoreleased state attached to the node (Node::setShaderState), at hue 0; null (with a
    // message) for a null node or program.
    static VVShaderHueState* create(engine::Node* node, engine::ShaderProgram* program);

    // Degrees; a value that is not finite gives a message and keeps the hue.
    void setHue(float degrees);
    float getHue() const { return hue_; }
    // Sets "u_hue" and "u_alpha" from the hue and the node's displayed opacity.
    void updateColor();
    void updateUniforms() override { updateColor(); }

    // The rotation by `degrees` about the grey axis, row-major.
    static engine::ColorMatrix::Rgb hueMatrix(float degrees);

private:
    explicit VVShaderHueState(engine::ShaderProgram* program) : ShaderState(program) {}

    float hue_ = 0;
};
