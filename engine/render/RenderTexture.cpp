/*
 * Gives a texture a framebuffer, so cameras can draw into it and materials or the CPU can read the
 * result. Bind, BindAsTarget, FramebufferName and ReadPixels go through EnsureFramebuffer, which
 * builds the GL objects on first use and again once GraphicsContext no longer owns the generation
 * they were made in.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/GL.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : Texture(width, height, false) {
    readable = false;
    name = "RenderTexture";
}

RenderTexture::~RenderTexture() {
    // Names from a context that is gone may belong to other objects in the present one, so they
    // are deleted just while their generation is owned.
    if (GraphicsContext::Owns(framebufferGeneration)) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
    }
}

void RenderTexture::Upload() {
    // Storage only: the content comes from drawing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    hasMipmaps = false;
}

void RenderTexture::Bind(int unit) {
    EnsureFramebuffer();
    Texture::Bind(unit);
}

void RenderTexture::EnsureFramebuffer() {
    if (GraphicsContext::Owns(framebufferGeneration)) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The qualified call matters: this class's own Bind would come straight back here. The texture
    // is bound first because gpuName is attached below.
    Texture::Bind(0);
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &depthBuffer);
    framebufferGeneration = GraphicsContext::Generation();
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpuName, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The generation is already recorded, so an incomplete framebuffer is logged once per
    // generation, not at every bind.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render texture {}x{} is incomplete (GL status 0x{:X})", width, height, status);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void RenderTexture::BindAsTarget() {
    EnsureFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

unsigned RenderTexture::FramebufferName() {
    EnsureFramebuffer();
    return framebuffer;
}

std::shared_ptr<Texture> RenderTexture::ReadPixels() {
    auto copy = std::make_shared<Texture>(width, height);
    copy->readable = true;
    copy->name = name;
    if (width == 0 || height == 0) return copy;
    // Read before BindAsTarget, which replaces the binding to be put back.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    BindAsTarget();
    std::vector<Color32> data(static_cast<std::size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    copy->SetPixels(std::move(data));
    return copy;
}

}  // namespace engine
