/*
 * Registers reflection data for the engine's modules in one registry and, beside it, a list of
 * named callbacks that put process-wide engine state back to its start. The type half hands the
 * same registry to seven module functions in turn. The reset half needs no registry, so it can be
 * called without loading types, and it runs none of the callbacks itself: it only stores them
 * under their names.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/StaticReset.h"
#include "engine/data/EngineCoreTypes.h"
#include "engine/data/Resources.h"
#include "engine/input/InputFeed.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/OutsideSdks.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TrustedClock.h"
#include "engine/reflect/Layers.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/StaticBatch.h"
#include "engine/ui/UiTypes.h"

void RegisterEngineTypes(engine::TypeRegistry& registry) {
    // The type registration brings the resets along, so a caller that loads types need not ask for
    // them separately.
    RegisterEngineStaticResets();
    engine::RegisterEngineCoreTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterNavTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAnimTypes(registry);
    engine::RegisterAudioTypes(registry);
}

void RegisterEngineStaticResets() {
    using engine::StaticResets;
    // Each callback captures nothing and reaches its service through static functions, so it acts
    // on whatever is installed when it runs, not on what existed at registration.
    StaticResets::Register("TypeRegistry", [] { engine::TypeRegistry::Install(nullptr); });
    StaticResets::Register("LayerNames", [] { engine::LayerNames::Reset(); });
    StaticResets::Register("Physics", [] { engine::Physics::ResetCollisionMatrix(); });
    StaticResets::Register("Screen", [] { engine::Screen::Reset(); });
    StaticResets::Register("Input", [] { engine::InputFeed::Reset(); });
    // Services held through an installed pointer go back to none installed, so a later start has
    // to install its own store, clock, browser or clipboard.
    StaticResets::Register("PreferenceStore", [] { engine::PreferenceStore::Set(nullptr); });
    StaticResets::Register("TrustedClock", [] { engine::TrustedClock::Set(nullptr); });
    StaticResets::Register("engine::Browser", [] { engine::Browser::Set(nullptr); });
    StaticResets::Register("engine::Clipboard", [] { engine::Clipboard::Set(nullptr); });
    StaticResets::Register("engine::OutsideSdks", [] { engine::OutsideSdks::Reset(); });
    // The caches are emptied here instead of being replaced.
    StaticResets::Register("Resources", [] { engine::Resources::ClearCache(); });
    StaticResets::Register("MeshFactory", [] { engine::MeshFactory::ClearCache(); });
    StaticResets::Register("Font", [] { engine::Font::ForgetDefault(); });
    StaticResets::Register("RenderSettings", [] { engine::RenderSettings::Reset(); });
    StaticResets::Register("RenderQuality", [] { engine::RenderQuality::Reset(); });
    StaticResets::Register("StaticBatches", [] { engine::StaticBatches::Clear(); });
    StaticResets::Register("ProgramCache", [] { engine::ProgramCache::Reset(); });
    StaticResets::Register("AudioDevice", [] { engine::AudioDevice::HaltAll(); });
}
