#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CanvasGroupFader;

// Every gameplay scene carries one: it opens the scene by fading the full-screen cover away, and
// changes scenes behind that cover (cover faded in, a short wait, then the load through the scene
// loader, so the save before a load and the loaded events happen as for any other load). Nothing in
// code changes scenes through it; designer hooks (buttons, the player's death) do.
class GameManager : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.3f;
    // Unscaled seconds from the start of the fade-in to the load: the cover is opaque by then.
    static constexpr float kLoadDelaySeconds = 0.4f;

    engine::Ref<CanvasGroupFader> screenTransitioner;

    // The registered manager; when none is, the active scene's first one is registered (none if the
    // scene has none).
    static GameManager* Instance();

    void LoadScene(int buildIndex);
    void LoadScene(const std::string& sceneName);
    // Loads again the scene that is active when the wait ends.
    void ReloadScene();
    // Asked for once a change is under way, a change does nothing: a second tap or a death during the
    // wait would load twice, saving twice and dropping the scene the first load made.
    bool ChangingScene() const { return changing; }

    static void Reset();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ChangeScene(std::function<void()> load);

    // A weak handle, and cleared when its manager goes: a registration that outlived its scene would
    // make the next scene's manager take itself for a second one and destroy itself.
    static inline engine::Ref<GameManager> instance;
    bool changing = false;
};
