// VVShader: the process-wide holder of the framework's shader programs. Its creation makes the hue
// program twice, once for each of the engine's vertex inputs (with and without the model-view-
// projection matrix), and keeps them in the engine's program cache under HUE_KEY and HUE_KEY_NOMVP.
//
// The hue program is the renderer's colour-matrix stage (engine/render/ShaderProgram.h) reading the
// uniforms "u_hue" (the colour matrix) and "u_alpha" (the alpha factor). Our renderers transform
// vertices on the CPU, so the two programs draw alike; both keys exist for callers that ask by key.
// Engine thread only.
#pragma once

#include "engine/render/ShaderProgram.h"

class VVShader {
public:
    static constexpr const char* HUE_KEY = "vv_shader_hue";
    static constexpr const char* HUE_KEY_NOMVP = "vv_shader_hue_nomvp";
    static constexpr const char* HUE_UNIFORM = "u_hue";
    static constexpr const char* ALPHA_UNIFORM = "u_alpha";

    static VVShader* getInstance();

    // The programs kept under HUE_KEY and HUE_KEY_NOMVP.
    engine::ShaderProgram* getHueProgram() const { return hue_.get(); }
    engine::ShaderProgram* getHueProgramNoMVP() const { return hueNoMvp_.get(); }

private:
    VVShader();

    engine::RefPtr<engine::ShaderProgram> hue_, hueNoMvp_;
};
