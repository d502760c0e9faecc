/*
 * Turns a pair of GLSL sources into a linked GL program and sets its uniforms. Use drives the
 * work: when the context generation differs from the one last built for, Build loads a kept binary
 * from ProgramCache or compiles and links the sources, then assigns the sampler units. The Set
 * overloads write to whichever program is bound, so a successful Use of this shader has to come
 * first. The location table belongs to the current program and is emptied with each build.
 */
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/GL.h"
#include "engine/render/GpuCounters.h"
#include "engine/render/ProgramCache.h"

namespace engine {

namespace {
// Returns 0 after logging the driver's message, with the shader object already deleted, so the
// caller has nothing to free for a failed stage.
GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so log.data() is a valid empty string even when the driver
        // reports a length of 0.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error("Shader {} ({} stage) does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::vector<std::pair<std::string, int>> samplers)
    : name(std::move(name)),
      vertexSource(std::move(vertexSource)),
      fragmentSource(std::move(fragmentSource)),
      samplers(std::move(samplers)) {}

// A program name means something only in the context that made it; deleting it in a later one
// could hit an unrelated program with the same number.
Shader::~Shader() {
    if (program != 0 && GraphicsContext::Owns(generation)) glDeleteProgram(program);
}

// Starts from nothing: the old program number and locations belong to an earlier context, so they
// are dropped without a GL delete. The generation is recorded before the outcome is known, so a
// failed build is not tried again until the context changes. The \x1f between the sources keeps
// different splits apart: "ab" + "c" and "a" + "bc" would otherwise hash alike.
bool Shader::Build() {
    program = 0;
    locations.clear();
    generation = GraphicsContext::Generation();
    // The attribute slots are part of what is linked, so they are part of the key too.
    const std::uint64_t sourceHash = ProgramCache::Enabled()
                                         ? ProgramCache::HashOf(vertexSource + '\x1f' + fragmentSource +
                                                                "\x1f"
                                                                "aPosition aNormal aUv aColor")
                                         : 0;
    // A result of 0 from the cache means nothing usable was kept, and the build goes on from
    // source.
    if (GLuint kept = ProgramCache::Enabled() ? ProgramCache::Load(name, sourceHash) : 0) {
        program = kept;
        failed = false;
        glUseProgram(program);
        // Location asks the member program and glUniform1i writes to the bound one, so both must
        // already be the new program here.
        for (const auto& [sampler, unit] : samplers) glUniform1i(Location(sampler.c_str()), unit);
        return true;
    }
    // Both stages are compiled before either result is tested, so errors in both are logged in one
    // run.
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        failed = true;
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    // Attribute slots match the mesh's vertex layout.
    glBindAttribLocation(linked, 0, "aPosition");
    glBindAttribLocation(linked, 1, "aNormal");
    glBindAttribLocation(linked, 2, "aUv");
    glBindAttribLocation(linked, 3, "aColor");
    // Like the attribute slots above, this hint takes effect at the next link, so it has to be set
    // before glLinkProgram.
    if (ProgramCache::Enabled()) glProgramParameteri(linked, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(linked);
    // GL keeps attached shaders until the program goes, so this just gives up our hold on them,
    // whether or not the link worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(linked, length, nullptr, log.data());
        Log::Error("Shader {} does not link: {}", name, log.data());
        glDeleteProgram(linked);
        failed = true;
        return false;
    }
    program = linked;
    failed = false;
    if (ProgramCache::Enabled()) ProgramCache::Store(name, sourceHash, program);
    glUseProgram(program);
    for (const auto& [sampler, unit] : samplers) glUniform1i(Location(sampler.c_str()), unit);
    return true;
}

// Build's result is not needed here because failed carries it, also to later calls in the same
// context. The program counter goes up for every successful call, even when this program was bound
// already.
bool Shader::Use() {
    if (!GraphicsContext::Available()) return false;
    if (generation != GraphicsContext::Generation()) Build();
    if (failed) return false;
    glUseProgram(program);
    ++IssuedToGpu().programs;
    return true;
}

// A uniform the program lacks, or one the GLSL compiler dropped as unused, gives -1. That is
// cached too, and GL silently ignores writes to -1, so callers may set uniforms that a given
// program does not have.
int Shader::Location(const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    int location = glGetUniformLocation(program, uniform);
    locations.emplace(uniform, location);
    return location;
}

void Shader::Set(const char* uniform, int value) {
    glUniform1i(Location(uniform), value);
}
void Shader::Set(const char* uniform, float value) {
    glUniform1f(Location(uniform), value);
}
void Shader::Set(const char* uniform, const glm::vec3& value) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void Shader::Set(const char* uniform, const glm::vec4& value) {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void Shader::Set(const char* uniform, const glm::mat3& value) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::Set(const char* uniform, const glm::mat4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
// Reads count matrices in a row from values, which must point to at least one since it is
// dereferenced.
void Shader::Set(const char* uniform, const glm::mat4* values, int count) {
    glUniformMatrix4fv(Location(uniform), count, GL_FALSE, glm::value_ptr(*values));
}

}  // namespace engine
