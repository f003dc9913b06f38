/*
 * Makes programs and keeps them by key in one shared cache. A new program is autoreleased, so it
 * lasts only if something retains it, as addProgram does; getProgram returns a plain pointer that
 * stays owned by the cache.
 */
#include "engine/render/ShaderProgram.h"

namespace engine {

ShaderProgram* ShaderProgram::createColorMatrix(const std::string& matrixUniform,
                                                const std::string& alphaUniform) {
    auto* program = new ShaderProgram(matrixUniform, alphaUniform);
    program->autorelease();
    return program;
}

ShaderProgramCache& ShaderProgramCache::getInstance() {
    static ShaderProgramCache cache;
    return cache;
}

void ShaderProgramCache::addProgram(ShaderProgram* program, const std::string& key) {
    if (!program) {
        programs_.erase(key);
        return;
    }
    programs_[key] = program;
}

ShaderProgram* ShaderProgramCache::getProgram(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

}  // namespace engine
