/*
 * Builds both hue programs on the first getInstance call and registers them in the program cache,
 * so that call must precede lookups by key.
 */
#include "framework/scene/VVShader.h"

VVShader* VVShader::getInstance() {
    static VVShader shader;
    return &shader;
}

VVShader::VVShader()
    : hue_(engine::ShaderProgram::createColorMatrix(HUE_UNIFORM, ALPHA_UNIFORM)),
      hueNoMvp_(engine::ShaderProgram::createColorMatrix(HUE_UNIFORM, ALPHA_UNIFORM)) {
    engine::ShaderProgramCache::getInstance().addProgram(hue_.get(), HUE_KEY);
    engine::ShaderProgramCache::getInstance().addProgram(hueNoMvp_.get(), HUE_KEY_NOMVP);
}
