#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class QualityLevel { Low, Medium, High };

// What a quality level draws. The scene's RenderSettings::shadows say how its shadows look at their
// best; a level caps them.
struct QualityProfile {
    bool shadowMap = true;             // the sun's shadow map; without it BlobShadow marks stand in
    int maxShadowResolution = 4096;    // pixels per side of the map, at most
    int maxShadowSoftness = 3;         // filter taps each side of the centre, at most
    float shadowDistanceScale = 1.0f;  // share of the scene's shadow distance that gets shadows
    float particleScale = 1.0f;        // share of every system's emission and capacity
    bool staticCastsShadows = true;    // batched static scenery (dressing) throws shadows
    bool blobShadows = false;          // the soft marks under BlobShadow objects are drawn
};

// Who picked the level in effect: nobody yet (the default, until the first frames' time picks one),
// the game from the first frames' time, the player, or a --quality flag for this run only.
enum class QualityChoice { None, Automatic, Player, Forced };

// The renderer's quality setting, process-wide. The settings panel calls Level/Set; the app keeps the
// choice in a settings file (the window's placement file) through Load/Save, and feeds the first
// frames' times to NoteFrame so a machine the player never tuned gets a level once.
//   RenderQuality::Set(QualityLevel::Low);          // the player's pick, saved with the window
//   RenderQuality::Name(RenderQuality::Level());   // "low"
class RenderQuality {
public:
    static QualityLevel Level();
    static QualityChoice Choice();
    static const QualityProfile& Profile();
    static QualityProfile ProfileOf(QualityLevel level);

    // The player's pick: in effect at once and written to the settings file when one is set.
    static void Set(QualityLevel level);
    // For this run only, never saved, and not replaced by the automatic pick.
    static void Force(QualityLevel level);

    // "low", "medium", "high"; Parse takes those back (any case), nullopt for anything else.
    static const char* Name(QualityLevel level);
    static std::optional<QualityLevel> Parse(std::string_view text);
    static std::vector<QualityLevel> Levels() {
        return {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High};
    }

    // The file the choice lives in, beside other keys it leaves alone; empty: kept nowhere.
    static void UseFile(const std::filesystem::path& file);
    // Reads a level the player or an earlier automatic pick left in the file; false when it has none.
    static bool Load();
    static bool Save();

    // The automatic pick: while nobody has chosen and it is switched on, the wall time of each drawn
    // frame. After the first few frames (the driver's warm-up) it takes the median of the next ones,
    // picks once, and saves the pick.
    static void AllowAutomaticChoice(bool allowed);
    static void NoteFrame(double seconds);
    // The level the median frame time of a machine at high quality points to.
    static QualityLevel LevelForFrameTime(double medianSeconds);

    // Back to high, chosen by nobody, kept nowhere (tests and a new engine).
    static void Reset();
};

}  // namespace engine
