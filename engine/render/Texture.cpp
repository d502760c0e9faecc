/*
 * Keeps a picture in up to three forms, encoded file bytes, CPU pixels and a GL texture, and moves
 * it along as it is needed. LoadTexture usually keeps only the bytes, DecodePending turns them
 * into pixels, and Bind uploads those when the dirty flag is set or the GL context has changed.
 * After an upload the CPU pixels are dropped unless readable is set. Sampling settings are
 * compared at each Bind, so changing a filter or wrap mode needs no new upload.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/GL.h"

namespace engine {

// this->width is the clamped member, while plain width is the raw argument. For -5 by 4 the member
// gives 0 pixels, where the argument would turn into a huge unsigned count.
Texture::Texture(int width, int height, Color32 fill) : Texture(width, height, true) {
    pixels.assign(static_cast<std::size_t>(this->width) * this->height, fill);
}

Texture::Texture(int width, int height, std::vector<Color32> source) : Texture(width, height, true) {
    if (!SetPixels(std::move(source)))
        pixels.assign(static_cast<std::size_t>(this->width) * this->height, {});
}

Texture::Texture(int width, int height, bool /*cpuSide*/)
    : width(std::max(0, width)), height(std::max(0, height)) {
    if (width < 0 || height < 0) Log::Error("Texture size {}x{} is negative; made empty", width, height);
}

Texture::~Texture() {
    ReleaseGpu();
}

// A GL name means something only in the context that made it. After a context change the same
// number may belong to another texture, so it is then forgotten without being deleted.
void Texture::ReleaseGpu() {
    if (gpuName != 0 && GraphicsContext::Owns(gpuGeneration)) glDeleteTextures(1, &gpuName);
    gpuName = 0;
    gpuGeneration = 0;
}

Color32 Texture::GetPixel(int x, int y) const {
    // An empty picture has no pixel to clamp to: the upper bound below would be -1, under the
    // lower bound of 0.
    if (width == 0 || height == 0) return {};
    DecodePending();
    if (pixels.empty()) {
        // Logged once per texture, so a loop over the pixels does not flood the log.
        if (!warnedUnreadable) {
            Log::Error("Texture '{}' has no CPU pixels left after upload; set readable before first use",
                       name);
            warnedUnreadable = true;
        }
        return {0, 0, 0, 0};
    }
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    // Decoding comes first, or a later decode would overwrite the edit. Unlike GetPixel,
    // coordinates outside the picture are ignored, not clamped. The edit does not set dirty; Apply
    // does.
    DecodePending();
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    pixels[static_cast<std::size_t>(y) * width + x] = color;
}

bool Texture::SetPixels(std::vector<Color32> replacement) {
    if (replacement.size() != static_cast<std::size_t>(width) * height) {
        Log::Error("Texture '{}' is {}x{} and needs {} pixels, not {}", name, width, height,
                   static_cast<std::size_t>(width) * height, replacement.size());
        return false;
    }
    pixels = std::move(replacement);
    // Bytes still waiting would otherwise be decoded later over the new pixels. Setting dirty here
    // spares the caller an Apply.
    encoded.clear();
    dirty = true;
    return true;
}

std::shared_ptr<Texture> Texture::FromEncoded(int width, int height, std::vector<unsigned char> bytes,
                                              std::string sourceName) {
    // The constructor is protected, which std::make_shared could not reach.
    std::shared_ptr<Texture> texture(new Texture(width, height, false));
    texture->encoded = std::move(bytes);
    texture->encodedSource = std::move(sourceName);
    return texture;
}

void Texture::DecodePending() const {
    if (encoded.empty()) return;
    std::vector<unsigned char> bytes;
    // Taking the bytes out first means one attempt only, even when decoding fails, and frees them
    // on return.
    bytes.swap(encoded);
    auto decoded = DecodeTexture(bytes, encodedSource);
    // The size was promised from the header when the texture was made, so a picture that decodes
    // to another size is refused like a broken one.
    if (decoded && decoded->Width() == width && decoded->Height() == height) {
        pixels = std::move(decoded->pixels);
        return;
    }
    Log::Error("Texture {}: the picture could not be decoded when first drawn; shown magenta", encodedSource);
    pixels.assign(static_cast<std::size_t>(width) * height, Color32{255, 0, 255, 255});
}

// Goes through Bind to have the texture uploaded, which also leaves unit 0 active with this
// texture bound to it.
unsigned Texture::GpuName() {
    Bind(0);
    return gpuName;
}

void Texture::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // The old name went with its context; marking the texture dirty makes the new one receive the
    // pixels again.
    if (!GraphicsContext::Owns(gpuGeneration)) {
        gpuName = 0;
        dirty = true;
    }
    if (gpuName == 0) {
        glGenTextures(1, &gpuName);
        gpuGeneration = GraphicsContext::Generation();
        hasMipmaps = false;
    }
    glBindTexture(GL_TEXTURE_2D, gpuName);
    if (dirty) {
        Upload();
        dirty = false;
        // Sampling follows the upload because mipmaps are made from the uploaded picture and a new
        // GL texture starts with GL's own settings.
        ApplySampling();
    } else if (appliedFilter != filterMode || appliedWrap != wrapMode) {
        ApplySampling();
    }
}

void Texture::Upload() {
    DecodePending();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (pixels.empty() && width * height > 0) {
        // The CPU copy is gone and the GPU copy was lost with its context: nothing left to show.
        Log::Error("Texture '{}' lost its GPU copy and has no CPU pixels to upload again", name);
        std::vector<Color32> blank(static_cast<std::size_t>(width) * height, Color32{255, 0, 255, 255});
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    hasMipmaps = false;
    // From here on a non-readable texture cannot be uploaded again: a later Apply or a new context
    // leads to the magenta picture above. Set readable before the first Bind if pixels will be
    // edited.
    if (!readable) {
        pixels.clear();
        pixels.shrink_to_fit();
    }
}

// Works on the texture currently bound, so Bind must have bound this one. Mipmaps are built from
// the GPU copy, so switching to Trilinear works even after the CPU pixels are gone.
void Texture::ApplySampling() {
    if (filterMode == FilterMode::Trilinear && !hasMipmaps && width > 0 && height > 0) {
        glGenerateMipmap(GL_TEXTURE_2D);
        hasMipmaps = true;
    }
    GLint minFilter = filterMode == FilterMode::Point      ? GL_NEAREST
                      : filterMode == FilterMode::Bilinear ? GL_LINEAR
                                                           : GL_LINEAR_MIPMAP_LINEAR;
    // Magnification has no mipmap modes in GL, so Trilinear uses plain linear here.
    GLint magFilter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    appliedFilter = filterMode;
    appliedWrap = wrapMode;
}

std::shared_ptr<Texture> DecodeTexture(std::span<const unsigned char> bytes, std::string_view sourceName) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (bytes.empty()) {
        Log::Error("Texture {}: the file is empty, expected a PNG image", sourceName);
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds, which the row copies below count on.
    unsigned char* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded) {
        Log::Error("Texture {}: cannot decode the image ({}), expected a PNG image", sourceName,
                   stbi_failure_reason() ? stbi_failure_reason() : "unknown reason");
        return nullptr;
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
    // Image files run top row first; textures bottom row first.
    for (int row = 0; row < height; ++row) {
        // With a height of 3, row 0 takes file row 2 and row 2 takes file row 0.
        const unsigned char* source = decoded + static_cast<std::size_t>(height - 1 - row) * width * 4;
        std::memcpy(&pixels[static_cast<std::size_t>(row) * width], source,
                    static_cast<std::size_t>(width) * 4);
    }
    stbi_image_free(decoded);
    auto texture = std::make_shared<Texture>(width, height, std::move(pixels));
    texture->name = std::string(sourceName);
    return texture;
}

namespace {
// A PNG whose chunks are all there, up to its end chunk: read without inflating anything, so a file
// cut short or not a PNG at all is decoded (and reported) at once rather than when first drawn.
bool IsWholePng(std::span<const unsigned char> bytes) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
    std::size_t at = 8;
    // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum, so 12
    // bytes plus the data. A first chunk with 13 data bytes moves at from 8 to 33. Checksums are
    // not compared.
    while (at + 12 <= bytes.size()) {
        std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
        bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        // The loop condition guarantees 12 bytes from here, so the subtraction cannot wrap below
        // zero.
        if (length > bytes.size() - at - 12) return false;
        at += 12 + length;
        if (end) return true;
    }
    return false;
}
}  // namespace

std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        Log::Error("Texture {}: the file cannot be opened (missing?)", file.string());
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    // The header alone tells the size; the pixels wait for their first use.
    int width = 0, height = 0, channels = 0;
    // Other formats such as JPEG fail the PNG test and are decoded at once too.
    if (!IsWholePng(bytes) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        auto texture = DecodeTexture(bytes, file.string());  // reports what is wrong with the file
        if (texture) texture->name = file.stem().string();
        return texture;
    }
    // The name is the bare file stem, while the full path is kept for the error message of a late
    // decode.
    auto texture = Texture::FromEncoded(width, height, std::move(bytes), file.string());
    texture->name = file.stem().string();
    return texture;
}

bool SaveTexturePng(const Texture& texture, const std::filesystem::path& file) {
    int width = texture.Width();
    int height = texture.Height();
    // Pixels() decodes a picture still waiting, so only a copy dropped after upload, or an empty
    // texture, is refused here.
    if (width == 0 || height == 0 || texture.Pixels().size() != static_cast<std::size_t>(width) * height) {
        Log::Error("Cannot write {}: texture '{}' has no pixels on the CPU side", file.string(),
                   texture.name);
        return false;
    }
    std::vector<Color32> flipped(texture.Pixels().size());
    for (int row = 0; row < height; ++row)
        std::memcpy(&flipped[static_cast<std::size_t>(row) * width],
                    &texture.Pixels()[static_cast<std::size_t>(height - 1 - row) * width],
                    static_cast<std::size_t>(width) * sizeof(Color32));
    std::error_code error;
    // The error code keeps this call from throwing; a folder that could not be made shows up as
    // the writer failing below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), width * 4)) {
        Log::Error("Cannot write {}: the PNG writer failed (folder missing or not writable?)", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
