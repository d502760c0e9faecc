#pragma once

#include <string>

#include "game/save/SaveJson.h"

namespace Zelk::Save {

// Identifies one snapshot: its name (the file or asset name without ".txt") and where it lives.
class SaveStateInfo {
public:
    enum class Source {
        EditorAsset = 0,         // a text asset of the resources folder, under "Zelk/SaveStates/"
        DuringGameplaySave = 1,  // a file the running game wrote, under its data folder's "Zelk/SaveStates"
    };

    SaveStateInfo(std::string stateName, Source stateSource)
        : stateName(std::move(stateName)), stateSource(stateSource) {}
    const std::string& StateName() const { return stateName; }
    Source StateSource() const { return stateSource; }
    bool operator==(const SaveStateInfo&) const = default;

private:
    std::string stateName;
    Source stateSource;
};

// A named snapshot of every managed save value: full save key to that value's contents, of any kind.
// Stored as {"saveStateEntries":{key: tagged value, ...}}.
class SaveState {
public:
    Serialization::Dictionary<std::string, Serialization::BoxedValue> saveStateEntries;
};

// How a reset shows itself: the loading screen with a message for a while (no screen when 0).
class ResetGameDisplayOptions {
public:
    ResetGameDisplayOptions(float displayLoadingDuration, std::string displayLoadingMessage)
        : displayLoadingDuration(displayLoadingDuration),
          displayLoadingMessage(std::move(displayLoadingMessage)) {}
    float DisplayLoadingDuration() const { return displayLoadingDuration; }  // seconds of unscaled time
    const std::string& DisplayLoadingMessage() const { return displayLoadingMessage; }

private:
    float displayLoadingDuration;
    std::string displayLoadingMessage;
};

}  // namespace Zelk::Save

namespace Zelk::Serialization {

// The snapshot's one member; every entry carries its kind's tag.
template <>
struct SaveJson<Save::SaveState> {
    static Json Write(const Save::SaveState& value, engine::JsonWriter& writer);
    static void Read(const Json& json, Save::SaveState& value, engine::JsonReader& reader);
    static std::string TypeName(const engine::TypeRegistry&) { return "SaveState"; }
};

}  // namespace Zelk::Serialization
