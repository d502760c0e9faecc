// Start-up: the game's headless start (types, load-time initializers, the board scene, its first
// frame), and the first frame drawn in a window against a bare SDL window that compiles one shader
// and draws one quad, both through the same video driver in the same run (SDL's offscreen driver
// when there is no display: Mesa's software renderer). The ratios of the window benchmarks to the bare
// one are the readings; the targets are at most 2 for the island with no program kept, 1.3 for the
// board.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "engine/render/GL.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/FrameLoop.h"

namespace {

void UseOffscreenWithoutDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

void BM_StartupHeadless(benchmark::State& state) {
    for (auto _ : state) {
        bench_support::BenchGame game;
        game.LoadScene("Board");
        game.Step();
    }
}
BENCHMARK(BM_StartupHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scene's first frame on screen: a window with its context, the game started on the scene, one
// frame drawn and presented and the GPU done with it.
// With a program cache folder, the linked programs are kept there and taken from it on the next run
// (the first iteration fills it); without, every program is compiled, as on a first start. Run with
// MESA_SHADER_CACHE_DISABLE=true for the driver's own cache to be cold too.
void FirstFrameInWindow(benchmark::State& state, const char* scene,
                        const std::filesystem::path& programCache = {}) {
    UseOffscreenWithoutDisplay();
    for (auto _ : state) {
        bench_support::BenchGame game(std::make_unique<engine::MemoryPreferenceStore>(),
                                      bench_support::PhoneScreen(true));
        if (!game.Started()) {
            state.SkipWithError("no video driver");
            return;
        }
        // After the game's start, whose static resets switch the cache off.
        engine::ProgramCache::UseFolder(programCache);
        game.LoadScene(scene);
        engine::Renderer renderer;
        game.Step(&renderer);
        glFinish();
    }
}

// The board: screen-space UI only, one program. The reading the ratio target is set on.
void BM_FirstFrameInWindowGame(benchmark::State& state) {
    FirstFrameInWindow(state, "Board");
}
BENCHMARK(BM_FirstFrameInWindowGame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The island, the scene a run starts on: lit meshes with the sun's shadow map, the sky, particles
// and the HUD, each program and draw state compiled by the driver on its first draw.
void BM_FirstFrameInWindowIsland(benchmark::State& state) {
    FirstFrameInWindow(state, "Island");
}
BENCHMARK(BM_FirstFrameInWindowIsland)->Unit(benchmark::kMillisecond)->UseRealTime();

// The island again, its programs taken from the cache a first start kept in the data folder.
void BM_FirstFrameInWindowIslandKeptPrograms(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("startup-programs-" + std::to_string(::getpid()));
    FirstFrameInWindow(state, "Island", folder);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FirstFrameInWindowIslandKeptPrograms)->Unit(benchmark::kMillisecond)->UseRealTime();

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The floor: SDL's window and a GL 3.3 context, one shader, one quad, one swap.
void BM_FirstFrameInWindowBareSdl(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    for (auto _ : state) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no video driver");
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                              960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) {
            state.SkipWithError("no GL context");
            return;
        }
        GLuint program = glCreateProgram();
        GLuint vertex = Compile(
            GL_VERTEX_SHADER,
            "#version 330 core\nlayout(location=0) in vec2 p;\nvoid main(){gl_Position=vec4(p,0,1);}");
        GLuint fragment =
            Compile(GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 c;\nvoid main(){c=vec4(1,0.5,0,1);}");
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        GLuint vao = 0, vbo = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glViewport(0, 0, 540, 960);
        glClearColor(0.17f, 0.44f, 0.56f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        glFinish();
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
BENCHMARK(BM_FirstFrameInWindowBareSdl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
