// Shader programs as our renderers know them, and the process-wide cache that keeps them by key.
//
// Our renderers run no GPU programs. A program here is the colour-matrix texel stage
// (ColorMatrix.h) together with the names of the two uniforms it reads: a 3 x 3 matrix for the
// colour and a float for the alpha. A node draws through a program by way of a ShaderState
// (ShaderState.h), which holds the uniform values. Main thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class ShaderProgram : public Ref {
public:
    // A colour-matrix program reading the two named uniforms (autoreleased).
    static ShaderProgram* createColorMatrix(const std::string& matrixUniform,
                                            const std::string& alphaUniform);

    const std::string& getMatrixUniform() const { return matrixUniform_; }
    const std::string& getAlphaUniform() const { return alphaUniform_; }

private:
    ShaderProgram(std::string matrixUniform, std::string alphaUniform)
        : matrixUniform_(std::move(matrixUniform)), alphaUniform_(std::move(alphaUniform)) {}

    std::string matrixUniform_, alphaUniform_;
};

class ShaderProgramCache {
public:
    static ShaderProgramCache& getInstance();

    // Keeps (retains) the program under the key, replacing what was there; null removes the key.
    void addProgram(ShaderProgram* program, const std::string& key);
    // Null when nothing is kept under the key.
    ShaderProgram* getProgram(const std::string& key) const;

private:
    ShaderProgramCache() = default;
    std::unordered_map<std::string, RefPtr<ShaderProgram>> programs_;
};

}  // namespace engine
