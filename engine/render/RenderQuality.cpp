/*
 * Keeps one process-wide quality level, together with who chose it and the drawing limits that
 * follow from it. Set, Force, Load and NoteFrame change it through Apply, so level, choice and
 * profile move together. The choice decides what may happen next: a forced level blocks Load and
 * Save, and any choice but None stops the automatic pick. UseFile has to come before Load or Save,
 * and Load before frames are timed, or the automatic pick may overwrite the kept level.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/SettingsFile.h"

namespace engine {

namespace {
// Frames left out of the automatic pick while the driver compiles programs and fills its caches, and
// frames measured after them.
constexpr int WarmUpFrames = 5;
constexpr int MeasuredFrames = 30;
// A frame longer than this was a stall (a window drag, a hidden window waking), not the machine's pace.
constexpr double StallSeconds = 0.5;
// Median frame times at high quality above which a lower level is picked: 30 and 50 frames a second.
constexpr double LowAbove = 1.0 / 30.0;     // seconds
constexpr double MediumAbove = 1.0 / 50.0;  // seconds

struct State {
    QualityLevel level = QualityLevel::High;
    QualityChoice choice = QualityChoice::None;
    QualityProfile profile = RenderQuality::ProfileOf(QualityLevel::High);
    std::filesystem::path file;
    bool automaticAllowed = false;
    int framesSeen = 0;
    std::vector<double> samples;
};

State& Current() {
    static State state;
    return state;
}

// The one place a choice takes effect: profile is worked out from level here, so setting level
// alone would leave Profile giving the old limits.
void Apply(QualityLevel level, QualityChoice choice) {
    State& state = Current();
    state.level = level;
    state.choice = choice;
    state.profile = RenderQuality::ProfileOf(level);
}

const char* ChoiceName(QualityChoice choice) {
    return choice == QualityChoice::Player ? "player" : "automatic";
}
}  // namespace

QualityLevel RenderQuality::Level() {
    return Current().level;
}

QualityChoice RenderQuality::Choice() {
    return Current().choice;
}

const QualityProfile& RenderQuality::Profile() {
    return Current().profile;
}

QualityProfile RenderQuality::ProfileOf(QualityLevel level) {
    // Starts from the struct's defaults, which are the High level, so each case lists just what
    // differs from it.
    QualityProfile profile;
    switch (level) {
        case QualityLevel::Low:
            // A software renderer spends most of a shadowed frame on the map and its filtering: soft
            // marks under the things that move keep them standing on the ground instead.
            profile.shadowMap = false;
            profile.maxShadowResolution = 0;
            profile.maxShadowSoftness = 0;
            profile.shadowDistanceScale = 0.0f;
            profile.particleScale = 0.4f;
            profile.staticCastsShadows = false;
            profile.blobShadows = true;
            break;
        case QualityLevel::Medium:
            // One hardware-filtered tap on a smaller map over a shorter reach; the scenery's shadows go.
            profile.maxShadowResolution = 1024;
            profile.maxShadowSoftness = 0;
            profile.shadowDistanceScale = 0.7f;
            profile.particleScale = 0.7f;
            profile.staticCastsShadows = false;
            break;
        case QualityLevel::High:
            break;
    }
    return profile;
}

void RenderQuality::Set(QualityLevel level) {
    Apply(level, QualityChoice::Player);
    Save();
}

void RenderQuality::Force(QualityLevel level) {
    Apply(level, QualityChoice::Forced);
}

const char* RenderQuality::Name(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low:
            return "low";
        case QualityLevel::Medium:
            return "medium";
        case QualityLevel::High:
            return "high";
    }
    return "high";
}

std::optional<QualityLevel> RenderQuality::Parse(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative char values, hence the unsigned char. Nothing is trimmed:
    // "LOW" gives Low, " low" gives nullopt.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (QualityLevel level : Levels())
        if (lower == Name(level)) return level;
    return std::nullopt;
}

void RenderQuality::UseFile(const std::filesystem::path& file) {
    Current().file = file;
}

bool RenderQuality::Load() {
    State& state = Current();
    // A level forced for this run outranks the file. This and the failures below leave the current
    // level and choice as they are.
    if (state.file.empty() || state.choice == QualityChoice::Forced) return false;
    nlohmann::json settings = ReadSettingsFile(state.file);
    auto found = settings.find("quality");
    if (found == settings.end() || !found->is_string()) return false;
    auto level = Parse(found->get<std::string>());
    if (!level) {
        Log::Warning("Render quality '{}' in {} is not one of low, medium, high; it is chosen again",
                     found->get<std::string>(), state.file.string());
        return false;
    }
    auto by = settings.find("qualityChosenBy");
    // Anything but "player", a missing key included, counts as an automatic pick; either way the
    // choice is no longer None, so NoteFrame stops measuring.
    bool player = by != settings.end() && by->is_string() && by->get<std::string>() == "player";
    Apply(*level, player ? QualityChoice::Player : QualityChoice::Automatic);
    return true;
}

bool RenderQuality::Save() {
    const State& state = Current();
    if (state.file.empty()) return false;
    // None and Forced are not written, so a run with a forced level leaves the kept choice alone.
    if (state.choice != QualityChoice::Player && state.choice != QualityChoice::Automatic) return false;
    nlohmann::json values;
    values["quality"] = Name(state.level);
    values["qualityChosenBy"] = ChoiceName(state.choice);
    return MergeIntoSettingsFile(state.file, values);
}

void RenderQuality::AllowAutomaticChoice(bool allowed) {
    Current().automaticAllowed = allowed;
}

void RenderQuality::NoteFrame(double seconds) {
    State& state = Current();
    if (!state.automaticAllowed || state.choice != QualityChoice::None) return;
    // The counter comes first so that it also runs for stalled frames: frames 1 to 5 are skipped
    // and the sixth is the first that can be a sample, so the pick comes at frame 35 at the
    // earliest.
    if (++state.framesSeen <= WarmUpFrames || seconds <= 0.0 || seconds > StallSeconds) return;
    state.samples.push_back(seconds);
    if (static_cast<int>(state.samples.size()) < MeasuredFrames) return;
    // With 30 samples this is index 15, the upper of the two middle ones; nth_element puts the
    // right value there without a full sort.
    auto middle = state.samples.begin() + static_cast<std::ptrdiff_t>(state.samples.size() / 2);
    std::nth_element(state.samples.begin(), middle, state.samples.end());
    const double median = *middle;
    state.samples.clear();
    Apply(LevelForFrameTime(median), QualityChoice::Automatic);
    Log::Info("Render quality {} chosen from the first frames ({:.1f} ms each)", Name(state.level),
              median * 1000.0);
    Save();
}

QualityLevel RenderQuality::LevelForFrameTime(double medianSeconds) {
    // The limits are strict: 40 ms gives Low, 25 ms Medium, 16 ms High, and exactly 20 ms still
    // High.
    if (medianSeconds > LowAbove) return QualityLevel::Low;
    if (medianSeconds > MediumAbove) return QualityLevel::Medium;
    return QualityLevel::High;
}

void RenderQuality::Reset() {
    Current() = State{};
}

}  // namespace engine
