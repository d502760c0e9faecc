#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Clamp, Repeat };  // how a texture repeats outside 0..1

// An RGBA8 picture. Pixels are stored bottom row first, so (0, 0) is the bottom-left pixel like the
// screen. The CPU copy goes to the GPU on first use and is dropped then unless the texture is
// readable. A picture read from a file keeps its encoded bytes until its pixels are first needed (a
// draw, a pixel read), so pictures a run never shows cost only their reading.
class Texture {
public:
    Texture(int width, int height, Color32 fill = {0, 0, 0, 0});
    // pixels.size() must be width * height; a mismatch is logged and the texture is left transparent.
    Texture(int width, int height, std::vector<Color32> pixels);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    bool readable = false;  // keep the CPU copy after upload, for GetPixel and edits

    int Width() const { return width; }
    int Height() const { return height; }
    // False once the CPU copy was dropped after upload.
    bool HasPixels() const { return !pixels.empty() || !encoded.empty() || width * height == 0; }
    // Still holding the file's bytes: nothing asked for the pixels yet.
    bool IsDecodePending() const { return !encoded.empty(); }
    // A texture of the picture's size whose pixels are decoded from the bytes when first needed; a
    // picture that then fails to decode shows magenta, logged.
    static std::shared_ptr<Texture> FromEncoded(int width, int height, std::vector<unsigned char> bytes,
                                                std::string sourceName);
    // Coordinates are clamped to the picture; reading a dropped copy logs an error and gives clear.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    const std::vector<Color32>& Pixels() const {
        DecodePending();
        return pixels;
    }
    bool SetPixels(std::vector<Color32> replacement);
    // Pixel edits reach the GPU at the next use.
    void Apply() { dirty = true; }

    // Makes the GPU copy current and binds it to the texture unit. Needs a current GL context.
    virtual void Bind(int unit);
    unsigned GpuName();

protected:
    Texture(int width, int height, bool cpuSide);
    virtual void Upload();
    void ApplySampling();
    void ReleaseGpu();

    // Turns the kept file bytes into pixels; nothing when there are none.
    void DecodePending() const;

    int width = 0;
    int height = 0;
    // Mutable so a first read through a const accessor may decode.
    mutable std::vector<Color32> pixels;
    mutable std::vector<unsigned char> encoded;
    std::string encodedSource;
    unsigned gpuName = 0;
    std::uint64_t gpuGeneration = 0;
    bool dirty = true;
    mutable bool warnedUnreadable = false;
    FilterMode appliedFilter = FilterMode::Bilinear;
    TextureWrapMode appliedWrap = TextureWrapMode::Clamp;
    bool hasMipmaps = false;
};

// A PNG (or any picture stb_image reads) as a texture; null with a logged error naming the file
// when it is missing or cannot be decoded.
std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file);
// The same from bytes already in memory; sourceName goes into error messages.
std::shared_ptr<Texture> DecodeTexture(std::span<const unsigned char> bytes, std::string_view sourceName);
// Writes the texture as a PNG, top row first as image files expect. False (logged) on failure.
bool SaveTexturePng(const Texture& texture, const std::filesystem::path& file);

}  // namespace engine
