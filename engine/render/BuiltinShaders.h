#pragma once

#include <memory>

#include "render/Shader.h"
#include "render/Texture.h"

namespace engine {

// The renderer's own programs. Every one takes the mesh layout and these uniforms:
//   uModel, uNormalMatrix, uViewProjection, uColor (tint), uTexture (unit 0)
// and the lit one also uLightDirection (the way the light travels), uLightColor (colour x
// intensity) and uAmbient.
class BuiltinShaders {
public:
    static Shader& Lit();
    static Shader& Unlit();
    // 1 x 1 white, bound when a material has no texture so one program serves both.
    static Texture& White();
};

}  // namespace engine
