// Makes the desktop icons from the game's own art: a board picture on a round-cornered sea tile with a
// sandy island under it, at each size the desktop asks for. Run by the build, so the icons always show
// the current picture; the build installs them under share/icons/hicolor.
//     make-icons PICTURE.png OUTPUT_FOLDER NAME SIZE...   writes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Premultiplied, 0..1: sums of samples blend without dark fringes at transparent edges.
using Pixel = std::array<float, 4>;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Pixel At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[static_cast<std::size_t>(y * width + x)];
    }
    // Bilinear between the four nearest pixels; (u, v) in pixels of this picture.
    Pixel Sample(float u, float v) const {
        const float x = u - 0.5f, y = v - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        Pixel out{};
        const Pixel a = At(x0, y0), b = At(x0 + 1, y0), c = At(x0, y0 + 1), d = At(x0 + 1, y0 + 1);
        for (int i = 0; i < 4; ++i)
            out[i] = (a[i] * (1 - fx) + b[i] * fx) * (1 - fy) + (c[i] * (1 - fx) + d[i] * fx) * fy;
        return out;
    }
};

bool Load(const std::string& file, Picture& picture) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data) return false;
    picture.pixels.resize(static_cast<std::size_t>(picture.width * picture.height));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const float alpha = static_cast<float>(data[i * 4 + 3]) / 255.0f;
        for (int c = 0; c < 3; ++c)
            picture.pixels[i][c] = static_cast<float>(data[i * 4 + c]) / 255.0f * alpha;
        picture.pixels[i][3] = alpha;
    }
    stbi_image_free(data);
    return true;
}

// Coverage of a round-cornered square filling the icon, for the point (x, y) in 0..1.
float TileCoverage(float x, float y, float corner) {
    const float dx = std::max(std::abs(x - 0.5f) - (0.5f - corner), 0.0f);
    const float dy = std::max(std::abs(y - 0.5f) - (0.5f - corner), 0.0f);
    return std::hypot(dx, dy) <= corner ? 1.0f : 0.0f;
}

Pixel Over(const Pixel& top, const Pixel& bottom) {
    Pixel out{};
    for (int i = 0; i < 4; ++i) out[i] = top[i] + bottom[i] * (1 - top[3]);
    return out;
}

// The background at (x, y) in 0..1, y down: sea darkening towards the bottom, an island of sand.
Pixel Background(float x, float y) {
    if (TileCoverage(x, y, 0.2f) == 0.0f) return {0, 0, 0, 0};
    const float depth = y;
    Pixel sea{0.23f - 0.08f * depth, 0.65f - 0.15f * depth, 0.80f - 0.12f * depth, 1.0f};
    const float ex = (x - 0.5f) / 0.42f, ey = (y - 0.74f) / 0.14f;
    if (ex * ex + ey * ey <= 1.0f) return {0.93f, 0.82f, 0.56f, 1.0f};
    return sea;
}

// The icon at a size: each pixel averages 4 x 4 samples, so edges are smooth at every size.
std::vector<unsigned char> Draw(const Picture& art, int size) {
    constexpr int Samples = 4;
    const float artScale = 0.78f;  // of the icon's side
    std::vector<unsigned char> out(static_cast<std::size_t>(size * size * 4));
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Pixel sum{};
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const float x =
                        (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / Samples) / size;
                    const float y =
                        (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / Samples) / size;
                    const float ax = (x - (1 - artScale) / 2) / artScale,
                                ay = (y - (1 - artScale) / 2 - 0.02f) / artScale;
                    Pixel top{};
                    if (ax >= 0 && ax < 1 && ay >= 0 && ay < 1)
                        top = art.Sample(ax * static_cast<float>(art.width),
                                         ay * static_cast<float>(art.height));
                    const Pixel pixel = Over(top, Background(x, y));
                    for (int i = 0; i < 4; ++i) sum[i] += pixel[i] / (Samples * Samples);
                }
            unsigned char* at = &out[static_cast<std::size_t>((py * size + px) * 4)];
            for (int c = 0; c < 3; ++c)
                at[c] = static_cast<unsigned char>(
                    std::lround(sum[3] > 0 ? std::min(sum[c] / sum[3], 1.0f) * 255 : 0));
            at[3] = static_cast<unsigned char>(std::lround(sum[3] * 255));
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: make-icons PICTURE.png OUTPUT_FOLDER NAME SIZE...\n";
        return EXIT_FAILURE;
    }
    Picture art;
    if (!Load(argv[1], art)) {
        std::cerr << "make-icons: cannot read " << argv[1] << ": " << stbi_failure_reason() << "\n";
        return EXIT_FAILURE;
    }
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::cerr << "make-icons: a size is 16 to 1024 pixels, not " << argv[i] << "\n";
            return EXIT_FAILURE;
        }
        const std::filesystem::path folder =
            std::filesystem::path(argv[2]) / fmt::format("{0}x{0}", size) / "apps";
        std::filesystem::create_directories(folder);
        const auto file = (folder / (std::string(argv[3]) + ".png")).string();
        const auto pixels = Draw(art, size);
        if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::cerr << "make-icons: cannot write " << file << "\n";
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
