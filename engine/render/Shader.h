#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A linked GL program with its uniform locations looked up once.
class Shader {
public:
    // samplers: each sampler uniform's texture unit, set once after linking. Samplers of different
    // kinds must never share a unit, or GL refuses to draw.
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           std::vector<std::pair<std::string, int>> samplers = {});
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return name; }
    // Compiles on first use in each GL context; false (logged) when it does not compile or link.
    bool Use();

    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, const glm::vec3& value);
    void Set(const char* uniform, const glm::vec4& value);
    void Set(const char* uniform, const glm::mat3& value);
    void Set(const char* uniform, const glm::mat4& value);
    // The first count elements of a mat4 array uniform.
    void Set(const char* uniform, const glm::mat4* values, int count);

private:
    bool Build();
    int Location(const char* uniform);

    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<std::pair<std::string, int>> samplers;
    unsigned program = 0;
    std::uint64_t generation = 0;
    bool failed = false;
    std::unordered_map<std::string, int> locations;
};

}  // namespace engine
