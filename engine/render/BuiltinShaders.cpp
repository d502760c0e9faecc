#include "render/BuiltinShaders.h"

namespace engine {

namespace {
constexpr const char* kVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    // The back of a double-sided surface is lit as its own side.
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

constexpr const char* kUnlitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = uColor * vColor * texture(uTexture, vUv);
}
)";
}  // namespace

Shader& BuiltinShaders::Lit() {
    static Shader shader("Lit", kVertex, kLitFragment);
    return shader;
}

Shader& BuiltinShaders::Unlit() {
    static Shader shader("Unlit", kVertex, kUnlitFragment);
    return shader;
}

Texture& BuiltinShaders::White() {
    static Texture texture(1, 1, Color32{255, 255, 255, 255});
    // Kept on the CPU side so a later GL context can upload it again.
    texture.readable = true;
    return texture;
}

}  // namespace engine
