/*
 * Wires the tester's tools into a run, around the frames the host steps. The constructor builds
 * the overlay and the physics view only in a development run that has a renderer, so elsewhere
 * both pointers stay null and the per-frame calls test them. The host must be started and its
 * renderer opened before construction, and it must outlive this object, which uses the backend
 * once more on destruction.
 */
#include "app/DevTools.h"

#include <SDL2/SDL.h>

#include "app/DevOverlay.h"
#include "app/Host.h"
#include "app/SaveStateFlags.h"
#include "engine/debug/PhysicsDebugView.h"
#include "engine/input/Input.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/IPlatformBackend.h"
#include "engine/render/Renderer.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/player/PlayerController.h"
#include "game/scene/SceneHelper.h"

void DevTools::ApplyStartFlags(const Options& options) {
    if (options.offlineTimer)
        Zelk::IdleTime::OfflineTimerManager::CreateAndStartTimer(options.offlineTimer->key,
                                                                 options.offlineTimer->seconds);
    if (!options.loadState.empty()) LoadSaveStateNamed(options.loadState);
}

DevTools::DevTools(const Options& options, Host& host) : options(options), host(host) {
    engine::Renderer* renderer = host.Renderer();
    if (!options.development || !renderer) return;
    auto& backend = host.Backend();
    if (backend.NativeWindow()) {
        // At most one of the two clocks exists, since Host makes either the --clock one or the
        // development one, so a jump is applied once.
        overlay = std::make_unique<DevOverlay>(backend.NativeWindow(), [&host](double seconds) {
            if (auto* clock = host.FixedStartClock()) clock->AdvanceSeconds(seconds);
            if (auto* clock = host.DevClock()) clock->AdvanceSeconds(seconds);
        });
        overlay->SetOpen(options.devOverlay);
        backend.SetEventFilter([this](const SDL_Event& event) { return overlay->HandleEvent(event); });
    }
    physicsView = std::make_unique<engine::PhysicsDebugView>(*renderer);
}

DevTools::~DevTools() {
    // The filter calls through overlay, so it goes first; an event delivered after the reset would
    // reach a null pointer.
    host.Backend().SetEventFilter(nullptr);
    overlay.reset();
    physicsView.reset();
}

// Through the health the blows of enemies take, so the loss shows, tells and kills as theirs do.
void DevTools::BeforeFrame(int frame) {
    if (!options.development || !options.hurtPlayer || options.hurtPlayer->frame != frame) return;
    if (auto* player = Zelk::SceneHelper::GetComponentInScene<PlayerController>(false))
        player->IncrementHealth(-options.hurtPlayer->amount);
}

void DevTools::AfterFrame() {
    if (overlay) overlay->AttachTo(*host.Renderer());
    if (physicsView && engine::Input::GetKeyDown(engine::KeyCode::F3)) physicsView->Toggle();
}

bool DevTools::BeforeRunEnds() {
    // With no name given nothing is saved and the run still counts as a success.
    return options.saveState.empty() || SaveStateNamed(options.saveState, options.overwriteState);
}
