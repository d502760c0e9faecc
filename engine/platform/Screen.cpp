/*
 * Keeps the screen facts in one function-local static that the accessors share. Safe area and
 * orientation are optional overrides that fall back to values worked out from the size. Full
 * screen has two parts: the current state, and a one-shot request that SetFullScreen leaves and
 * TakeFullScreenRequest collects.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    float dpi = 0.0f;
    std::optional<Rect> safeArea;
    std::optional<ScreenOrientation> orientation;
    bool fullScreen = false;
    // Empty means nothing was asked for since the last take; false is a real request to leave full
    // screen.
    std::optional<bool> fullScreenRequest;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

void Screen::Reset() {
    State() = ScreenState{};
}

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
float Screen::Dpi() {
    return State().dpi;
}

Rect Screen::SafeArea() {
    const auto& state = State();
    if (state.safeArea) return *state.safeArea;
    return {0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height)};
}

ScreenOrientation Screen::GetOrientation() {
    const auto& state = State();
    if (state.orientation) return *state.orientation;
    // A square screen counts as portrait.
    return state.height >= state.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetSize(int width, int height) {
    if (width < 0 || height < 0) {
        Log::Error("Screen size {}x{} refused: width and height must not be negative", width, height);
        return;
    }
    State().width = width;
    State().height = height;
}

bool Screen::FullScreen() {
    return State().fullScreen;
}

void Screen::SetFullScreen(bool on) {
    // The state changes at once, ahead of the backend; ReportFullScreen later overwrites it
    // without touching a pending request.
    State().fullScreen = on;
    State().fullScreenRequest = on;
}

std::optional<bool> Screen::TakeFullScreenRequest() {
    // Copied before the reset, so a second take returns nothing; of several requests between two
    // takes, the last wins.
    auto request = State().fullScreenRequest;
    State().fullScreenRequest.reset();
    return request;
}

void Screen::ReportFullScreen(bool on) {
    State().fullScreen = on;
}

void Screen::SetDpi(float dpi) {
    // Negative and NaN values both fail the comparison and become 0, the value for unknown.
    State().dpi = dpi > 0.0f ? dpi : 0.0f;
}
void Screen::SetSafeArea(const Rect& area) {
    State().safeArea = area;
}
void Screen::ClearSafeArea() {
    State().safeArea.reset();
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
}
void Screen::ClearOrientation() {
    State().orientation.reset();
}

}  // namespace engine
