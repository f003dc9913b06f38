/*
 * Keeps uniform values by name and builds the colour matrix from the two names its program reads.
 */
#include "engine/render/ShaderState.h"

namespace engine {

ShaderState* ShaderState::create(ShaderProgram* program) {
    if (!program) return nullptr;
    auto* state = new ShaderState(program);
    state->autorelease();
    return state;
}

std::optional<ColorMatrix::Rgb> ShaderState::getUniformMat3(const std::string& name) const {
    auto it = matrices_.find(name);
    if (it == matrices_.end()) return std::nullopt;
    return it->second;
}

std::optional<float> ShaderState::getUniformFloat(const std::string& name) const {
    auto it = floats_.find(name);
    if (it == floats_.end()) return std::nullopt;
    return it->second;
}

ColorMatrix ShaderState::colorMatrix() const {
    ColorMatrix matrix;
    // The lookup goes by the program's own uniform names, so a value set under another name is
    // stored but has no effect on the matrix.
    matrix.rgb = getUniformMat3(program_->getMatrixUniform()).value_or(ColorMatrix::IDENTITY_RGB);
    matrix.alpha = getUniformFloat(program_->getAlphaUniform()).value_or(1.0f);
    return matrix;
}

}  // namespace engine
