/*
 * Draws a Dear ImGui panel over the game for testing it by hand, and supplies a clock that can be
 * pushed ahead of the one it wraps. Events come in through HandleEvent, which tells the caller
 * whether the panel took them. AttachTo advances the panel's own state and keeps Draw hooked into
 * the renderer's overlay pass, and Draw lays out the sections. Buttons act at once on the save,
 * board and player objects, except for the simulated absence, which Draw only requests and Step
 * carries out over later calls.
 */
#include "app/DevOverlay.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Geometry.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/data/GameEnums.h"
#include "game/merge/MergeItemInfo.h"
#include "game/merge/MergeItemSpawner.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/save/states/ResetGameHandler.h"
#include "game/save/states/SaveStateManager.h"
#include "game/scene/SceneHelper.h"
#include "game/services/Dialog.h"

using Zelk::Save::ResetGameDisplayOptions;
using Zelk::Save::ResetGameHandler;
using Zelk::Save::SaveStateInfo;
using Zelk::Save::SaveStateManager;

namespace {
constexpr std::size_t FrameTimeHistory = 240;  // frames: four seconds at 60 a second
constexpr float LoadingDuration = 0.5f;        // seconds the loading screen shows on a load or reset
}  // namespace

// Shifts the wrapped clock's instant and builds the local date from the result, so day and month
// changes come out right without any field arithmetic. The cast brings the nanosecond offset to
// the system clock's own tick, which may be coarser.
engine::LocalDateTime DevelopmentClock::Now() {
    return engine::LocalDateTime::FromInstant(
        inner->Now().instant + std::chrono::duration_cast<std::chrono::system_clock::duration>(offset));
}

// Jumps add up: 60 and then 30 leaves the clock 90 seconds ahead. The cast drops any fraction
// below a nanosecond.
void DevelopmentClock::AdvanceSeconds(double seconds) {
    offset += std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9));
}

double DevelopmentClock::OffsetSeconds() const {
    return std::chrono::duration<double>(offset).count();
}

// Needs the window's OpenGL context to be current already, because the SDL backend is given
// whichever context is current here. The ImGui context must exist before either backend is set up.
DevOverlay::DevOverlay(SDL_Window* window, std::function<void(double)> advanceClock)
    : window(window), advanceClock(std::move(advanceClock)) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel's layout is not kept between runs
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DevOverlay::~DevOverlay() {
    // Unhooked first, since the registered callback holds this object and would otherwise draw
    // through a destroyed panel. The renderer last attached to must therefore still be alive here.
    // The backends then go in reverse order of their setup, before the ImGui context they depend
    // on.
    if (attached) attached->OverlayDrawAction.Remove(overlayToken);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Returns true when the event belongs to the panel and the game should not act on it. F1 is
// checked before visibility so that it can also open a closed panel, and key repeats are ignored
// so that holding it does not flicker.
bool DevOverlay::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
        isOpen = !isOpen;
        return true;
    }
    if (!Shown()) return false;
    // ImGui sees each event that arrives while the panel is shown, even one that is then left to
    // the game. The capture flags decide who owns it: a click beside the panel returns false, a
    // click on it true.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DevOverlay::AttachTo(engine::Renderer& renderer) {
    // Comes before the early return, so frame times and a pending absence move on with each call,
    // even when the hook is already in place or the panel is closed.
    Step();
    // After the game's canvases, which join the pass at the first frame the engine draws.
    if (attached == &renderer && renderer.OverlayDrawAction.Contains(overlayToken)) return;
    attached = &renderer;
    overlayToken = renderer.OverlayDrawAction.Add([this](engine::OverlayPainter&) { Draw(); });
}

// Without a current engine no sample is taken, and an absence under way waits at its present step.
void DevOverlay::Step() {
    auto* engine = engine::Engine::TryCurrent();
    if (engine) {
        frameTimes.push_back(static_cast<float>(engine->GetTime().unscaledDeltaTime * 1000.0));
        while (frameTimes.size() > FrameTimeHistory) frameTimes.pop_front();
    }
    // awayStep is 0 at rest, 1 once the button is pressed and 2 after the focus loss is posted.
    // The else keeps leaving and returning in separate calls. The clock moves before the return is
    // posted, so code reacting to the regained focus can measure the whole absence: 5 minutes
    // advances it by 300 seconds.
    if (awayStep == 1 && engine) {
        awayStep = 2;
        engine->PostFocus(false);
    } else if (awayStep == 2 && engine) {
        awayStep = 0;
        if (advanceClock) advanceClock(pendingAwaySeconds);
        engine->PostFocus(true);
    }
}

// isOpen is left untouched while a dialog is up, so the panel comes back by itself once the dialog
// is answered.
bool DevOverlay::Shown() const {
    // The game's own dialog (the terms, a reset's question) stays reachable: the overlay steps aside.
    return isOpen && !Zelk::NativeDialog::Dialog::Shown();
}

void DevOverlay::Draw() {
    if (!Shown()) {
        // Still needed when nothing is drawn: a panel hidden while one of its fields had focus
        // must hand text input back.
        SyncTextInput();
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    // Passing isOpen gives the window a close button that clears the same flag F1 toggles.
    if (ImGui::Begin("Tester (F1)", &isOpen)) {
        if (ImGui::CollapsingHeader("Save states", ImGuiTreeNodeFlags_DefaultOpen)) DrawSaveStates();
        if (ImGui::CollapsingHeader("Clock", ImGuiTreeNodeFlags_DefaultOpen)) DrawClock();
        if (ImGui::CollapsingHeader("Board", ImGuiTreeNodeFlags_DefaultOpen)) DrawBoard();
        if (ImGui::CollapsingHeader("Tools", ImGuiTreeNodeFlags_DefaultOpen)) DrawTools();
        if (ImGui::CollapsingHeader("Frame time", ImGuiTreeNodeFlags_DefaultOpen)) DrawFrameTime();
    }
    // ImGui requires End after Begin even when Begin returned false for a collapsed window.
    ImGui::End();
    SyncTextInput();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::SyncTextInput() {
    // The window sends typed text only while someone asks for it; a focused field of the overlay
    // asks, and gives it back when it loses focus.
    const bool wanted = Shown() && ImGui::GetIO().WantTextInput;
    // Acts only when the wish changes, so each BeginTextInput is matched by one EndTextInput
    // however many frames the field stays focused.
    if (wanted && !askedTextInput) {
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        engine::Input::BeginTextInput(engine::Rect{0.0f, 0.0f, size.x, size.y});
        askedTextInput = true;
    } else if (!wanted && askedTextInput) {
        engine::Input::EndTextInput();
        askedTextInput = false;
    }
}

void DevOverlay::DrawSaveStates() {
    const auto infos = SaveStateManager::GetSaveStateInfos();
    if (infos.empty()) ImGui::TextDisabled("No save states yet");
    int row = 0;
    for (const auto& info : infos) {
        // Each row repeats the same button labels, and ImGui identifies widgets by label, so the
        // row number is what tells one Load from another.
        ImGui::PushID(row++);
        const bool shipped = info.StateSource() == SaveStateInfo::Source::EditorAsset;
        ImGui::Text("%s%s", info.StateName().c_str(), shipped ? "  (shipped)" : "");
        ImGui::SameLine(260);
        if (ImGui::SmallButton("Load"))
            SaveStateManager::LoadSaveState(info,
                                            ResetGameDisplayOptions(LoadingDuration, "Loading save state"));
        // Shipped states can be loaded but get no Delete button.
        if (!shipped) {
            ImGui::SameLine();
            if (ImGui::SmallButton("Delete")) SaveStateManager::DeleteSaveState(info);
        }
        ImGui::PopID();
    }
    ImGui::Separator();
    ImGui::SetNextItemWidth(200);
    ImGui::InputText("##name", &stateName);
    ImGui::SameLine();
    // An existing name is asked about in the game's own dialog first.
    if (ImGui::Button("Save current game"))
        SaveStateManager::SaveCurrentState(
            SaveStateInfo(stateName, SaveStateInfo::Source::DuringGameplaySave));
    ImGui::TextDisabled("A plain file name: no / \\ .. : or control characters");
    if (ImGui::Button("Reset the game (wipes every save)"))
        ResetGameHandler::AskAndWipe(ResetGameDisplayOptions(LoadingDuration, "Resetting"));
}

void DevOverlay::DrawClock() {
    ImGui::Text("Trusted clock: %s", engine::TrustedClock::Now().ToString().c_str());
    ImGui::SetNextItemWidth(160);
    ImGui::InputInt("minutes", &awayMinutes);
    // Keeps the absence between one minute and 30 days (43200 minutes). It runs before the button
    // is read, so a typed 0 already counts as 1.
    awayMinutes = std::clamp(awayMinutes, 1, 60 * 24 * 30);
    ImGui::SameLine();
    // A press during an absence under way is ignored. The length is copied at the press, so later
    // edits to the field do not change that trip.
    if (ImGui::Button("Leave and come back") && awayStep == 0) {
        pendingAwaySeconds = awayMinutes * 60.0;
        awayStep = 1;
    }
}

void DevOverlay::DrawBoard() {
    auto* spawner = Zelk::SceneHelper::GetComponentInScene<Merge::MergeItemSpawner>(false);
    if (!spawner) {
        ImGui::TextDisabled("No board in this scene");
        return;
    }
    std::vector<std::string> names;
    for (ResourceItemType type : AllResourceItemTypes)
        if (type != ResourceItemType::Undefined) names.emplace_back(ToString(type));
    // itemType is used both as a row number counted from 1 and, when spawning, as the enum value
    // itself: 3 shows names[2] and is cast to the type with value 3. The two agree only while the
    // enum's values run 1, 2, 3 in the order of AllResourceItemTypes, with Undefined outside that
    // run.
    itemType = std::clamp(itemType, 1, static_cast<int>(names.size()));
    ImGui::SetNextItemWidth(140);
    if (ImGui::BeginCombo("type", names[static_cast<std::size_t>(itemType - 1)].c_str())) {
        for (int i = 1; i <= static_cast<int>(names.size()); ++i)
            if (ImGui::Selectable(names[static_cast<std::size_t>(i - 1)].c_str(), i == itemType))
                itemType = i;
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    ImGui::InputInt("level", &itemLevel);
    itemLevel = std::max(0, itemLevel);
    // The spawner refuses a level the type lacks, with its own message.
    if (ImGui::Button("Add to the first free slot"))
        spawner->SpawnNewMergeItemInFirstAvailableSlot(
            std::make_shared<Merge::MergeItemInfo>(itemLevel, static_cast<ResourceItemType>(itemType), -1));
}

void DevOverlay::DrawTools() {
    auto* inventory = Zelk::SceneHelper::GetComponentInScene<Player::PlayerToolsInventory>(false);
    if (!inventory) {
        ImGui::TextDisabled("No player in this scene");
        return;
    }
    std::string owned;
    for (ToolType tool : inventory->Tools) owned += (owned.empty() ? "" : ", ") + std::string(ToString(tool));
    ImGui::Text("Owned: %s", owned.empty() ? "none" : owned.c_str());
    // Unlike itemType above, this is an index into AllToolTypes, so the tools' enum values need
    // not be consecutive. Entry 0 is never offered: with four entries the choice runs from 1 to 3.
    toolType = std::clamp(toolType, 1, static_cast<int>(AllToolTypes.size()) - 1);
    ImGui::SetNextItemWidth(140);
    // ImGui reads up to a terminating zero, so the text ToString gives has to end in one.
    if (ImGui::BeginCombo("tool", ToString(AllToolTypes[static_cast<std::size_t>(toolType)]).data())) {
        for (int i = 1; i < static_cast<int>(AllToolTypes.size()); ++i)
            if (ImGui::Selectable(ToString(AllToolTypes[static_cast<std::size_t>(i)]).data(), i == toolType))
                toolType = i;
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    // Through the inventory's hook, so the tool is kept as one found on the island would be.
    if (ImGui::Button("Give")) inventory->DebugAddTool(AllToolTypes[static_cast<std::size_t>(toolType)]);
    // Blows as an enemy's land, so damage numbers, the fall and the reload behind the cover can be tried.
    if (auto* player = inventory->GetComponent<PlayerController>()) {
        ImGui::Text("Health: %d / %d", player->CurrentHealth(), player->MaxHealth());
        ImGui::SameLine();
        if (ImGui::Button("Hurt")) player->IncrementHealth(-1);
        ImGui::SameLine();
        // Takes off exactly the health that is left: at 7 it passes -7.
        if (ImGui::Button("Knock out")) player->IncrementHealth(-player->CurrentHealth());
    }
}

void DevOverlay::DrawFrameTime() {
    // PlotLines reads one contiguous array of floats, hence the copy.
    std::vector<float> values(frameTimes.begin(), frameTimes.end());
    // With no samples yet, max_element would return the end iterator and back() would have no
    // element to read, so both figures fall back to 0.
    float longest = values.empty() ? 0.0f : *std::max_element(values.begin(), values.end());
    float last = values.empty() ? 0.0f : values.back();
    std::string label = fmt::format("{:.2f} ms, longest {:.2f} ms", last, longest);
    // The scale's top stays at 34 ms until a frame in the history exceeds it, so ordinary jitter
    // does not rescale the graph: a longest of 20 keeps 34, a longest of 50 raises it to 50.
    ImGui::PlotLines("##frames", values.data(), static_cast<int>(values.size()), 0, label.c_str(), 0.0f,
                     std::max(34.0f, longest), ImVec2(380, 80));
}
