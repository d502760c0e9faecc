#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "game/scene/UiCanvas.h"

namespace Zelk::UI {

// Raised when a UI canvas cannot be made from its template.
class UiCanvasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registry of UI canvases: each canvas class has one instance, made on first use from the template
// "Zelk/" + the class's simple name, moved to the persistent scene and kept for the rest of the run.
class UiController {
public:
    static bool IsInitialized() { return isInitialized; }

    // Load-time initializer.
    static void InitializeOnAssemblyLoad();
    // Makes the empty registry, once.
    static void Initialize();
    static void Reset();

    // The one instance of T, made from its template the first time. Raises UiCanvasError when the
    // template is missing ("UI object not found: ...") or does not make a T.
    template <class T>
    static T& GetUiCanvas() {
        static_assert(std::is_base_of_v<UiCanvas, T>, "UI canvases derive from UiCanvas");
        return static_cast<T&>(
            GetUiCanvas(typeid(T), [](UiCanvas& canvas) { return dynamic_cast<T*>(&canvas) != nullptr; }));
    }

private:
    static UiCanvas& GetUiCanvas(const std::type_info& uiCanvasType, bool (*isWanted)(UiCanvas&));

    static inline bool isInitialized = false;
    static inline std::unordered_map<std::type_index, engine::Ref<UiCanvas>> UiCanvases;
};

}  // namespace Zelk::UI
