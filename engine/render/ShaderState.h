// A shader state: a program (ShaderProgram.h) with the values of its uniforms, attached to one node
// (Node::setShaderState) so that the node's own content draws through the program; its children
// draw with their own state.
//
// Before each draw of its node the state gets updateUniforms() (a subclass refreshes values from the
// node there) and the renderer gets colorMatrix(). Uniforms that were never set read as the identity
// matrix and 1. The owner is the node the state is attached to (null when detached); a state
// attached to a second node moves there. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/base/DrawRevision.h"
#include "engine/base/Ref.h"
#include "engine/render/ColorMatrix.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Node;

class ShaderState : public Ref {
public:
    // Null for a null program (autoreleased otherwise).
    static ShaderState* create(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }
    Node* getOwner() const { return owner_; }

    void setUniformMat3(const std::string& name, const ColorMatrix::Rgb& value) {
        auto [entry, added] = matrices_.try_emplace(name, value);
        if (added) DrawRevision::bump();
        DrawRevision::assign(entry->second, value);
    }
    void setUniformFloat(const std::string& name, float value) {
        auto [entry, added] = floats_.try_emplace(name, value);
        if (added) DrawRevision::bump();
        DrawRevision::assign(entry->second, value);
    }
    std::optional<ColorMatrix::Rgb> getUniformMat3(const std::string& name) const;
    std::optional<float> getUniformFloat(const std::string& name) const;

    // Refreshes the uniforms just before the owner draws; nothing by default.
    virtual void updateUniforms() {}
    // The colour matrix the program makes of the uniforms.
    ColorMatrix colorMatrix() const;

protected:
    explicit ShaderState(ShaderProgram* program) : program_(program) {}

private:
    friend class Node;  // keeps owner_ in step with Node::setShaderState and the node's end

    RefPtr<ShaderProgram> program_;
    Node* owner_ = nullptr;
    std::map<std::string, ColorMatrix::Rgb> matrices_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
