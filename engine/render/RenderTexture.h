#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// A texture cameras draw into: a framebuffer with this texture as its colour and its own depth
// buffer. Materials can sample it like any texture once a camera has drawn into it.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    // Makes this the draw target (creating the framebuffer on first use). Needs a current GL context.
    void BindAsTarget();
    unsigned FramebufferName();
    // The texture's current pixels copied to the CPU side, bottom row first.
    std::shared_ptr<Texture> ReadPixels();

    void Bind(int unit) override;

protected:
    void Upload() override;

private:
    void EnsureFramebuffer();

    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    std::uint64_t framebufferGeneration = 0;
};

}  // namespace engine
