/*
 * Tints a node by rotating its colours about the grey axis and scaling alpha by its displayed
 * opacity. create attaches the state to the node and fills the uniforms at once; setHue stores a
 * new angle and fills them again. Both go through updateColor, which reads the opacity at the
 * moment it is called.
 */
#include "framework/scene/VVShaderHueState.h"

#include <array>
#include <cmath>
#include <numbers>

#include "framework/util/MsgBox.h"

namespace {

constexpr const char* kTitle = "VVShaderHueState";

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) out[r][c] += a[r][k] * b[k][c];
    return out;
}

Matrix transposed(const Matrix& m) {
    Matrix out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r][c] = m[c][r];
    return out;
}

}  // namespace

VVShaderHueState* VVShaderHueState::create(engine::Node* node, engine::ShaderProgram* program) {
    if (!node || !program) {
        vv_msgBox(kTitle, "a hue state needs a node and a program (node %s, program %s)",
                  node ? "set" : "null", program ? "set" : "null");
        return nullptr;
    }
    auto* state = new VVShaderHueState(program);
    state->autorelease();
    // Attached before updateColor, which asks for the owner to get its opacity and falls back to
    // alpha 1 without one.
    node->setShaderState(state);
    state->updateColor();
    return state;
}

void VVShaderHueState::setHue(float degrees) {
    // An infinite or NaN angle would put NaN into the matrix through sin and cos. Finite angles
    // need no wrapping, as 370 degrees turns like 10.
    if (!std::isfinite(degrees)) {
        vv_msgBox(kTitle, "hue %g is not a number of degrees; the hue stays %g", static_cast<double>(degrees),
                  static_cast<double>(hue_));
        return;
    }
    hue_ = degrees;
    updateColor();
}

void VVShaderHueState::updateColor() {
    engine::ShaderProgram* program = getProgram();
    const engine::Node* node = getOwner();
    setUniformMat3(program->getMatrixUniform(), hueMatrix(hue_));
    setUniformFloat(program->getAlphaUniform(), node ? node->getDisplayedOpacity() / 255.0f : 1.0f);
}

engine::ColorMatrix::Rgb VVShaderHueState::hueMatrix(float degrees) {
    // Turn the grey axis onto z: 45 degrees about x takes (1, 1, 1) to (1, 0, sqrt 2), then the turn
    // about y whose sine is 1/sqrt 3 and cosine sqrt(2/3) takes that onto z. Rotate about z by the
    // hue and turn back.
    const double root2 = std::numbers::sqrt2, s = 1 / std::numbers::sqrt3, c = std::sqrt(2.0 / 3.0);
    const Matrix aboutX = {{{1, 0, 0}, {0, 1 / root2, -1 / root2}, {0, 1 / root2, 1 / root2}}};
    const Matrix aboutY = {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
    const double h = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const Matrix aboutZ = {{{std::cos(h), -std::sin(h), 0}, {std::sin(h), std::cos(h), 0}, {0, 0, 1}}};
    const Matrix toGrey = multiply(aboutY, aboutX);
    // The transpose of a rotation is its inverse, so this turns back exactly. Greys lie on the
    // axis and keep their value; at 120 degrees the red column becomes (0, 1, 0), so pure red
    // turns pure green.
    const Matrix m = multiply(transposed(toGrey), multiply(aboutZ, toGrey));
    engine::ColorMatrix::Rgb out{};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            out[static_cast<std::size_t>(r * 3 + col)] = static_cast<float>(m[r][col]);
    return out;
}
