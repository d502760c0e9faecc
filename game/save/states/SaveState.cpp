/*
 * Writes a snapshot as an object with one member that holds its entries, and reads it back,
 * leaving the work on each entry to the dictionary's own SaveJson.
 */
#include "game/save/states/SaveState.h"

namespace Zelk::Serialization {

namespace {
constexpr const char* EntriesMember = "saveStateEntries";
using Entries = Dictionary<std::string, BoxedValue>;
}  // namespace

Json SaveJson<Save::SaveState>::Write(const Save::SaveState& value, engine::JsonWriter& writer) {
    Json out = Json::object();
    auto scope = writer.Member(EntriesMember);
    out[EntriesMember] = SaveJson<Entries>::Write(value.saveStateEntries, writer);
    return out;
}

void SaveJson<Save::SaveState>::Read(const Json& json, Save::SaveState& value, engine::JsonReader& reader) {
    if (!json.is_object() || !json.contains(EntriesMember))
        FailExpected(reader, "a snapshot {\"saveStateEntries\": {...}}", json);
    auto scope = reader.Member(EntriesMember);
    // Read into a local first, so an exception part way leaves the caller's snapshot unchanged.
    Entries entries;
    SaveJson<Entries>::Read(json[EntriesMember], entries, reader);
    value.saveStateEntries = std::move(entries);
}

}  // namespace Zelk::Serialization
