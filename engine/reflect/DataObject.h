#pragma once

#include <memory>
#include <string>

#include "engine/reflect/Json.h"

namespace engine {

class JsonReader;
class JsonWriter;

// A data asset or settings object: a registered class with field values, not placed in any scene and
// shared by std::shared_ptr. Its file names the class and gives the fields next to it:
//     {"type": "DataStore", "startCoins": 100, "levels": ["Levels/One", "Levels/Two"]}
class DataObject {
public:
    DataObject() = default;
    virtual ~DataObject() = default;

    // The resources path it was loaded from ("Zelk/DataStore"); empty for one made in code.
    const std::string& ResourcePath() const { return resourcePath; }

protected:
    // After every field is filled, before anyone else sees the object.
    virtual void OnLoaded() {}

private:
    friend class Resources;
    friend std::shared_ptr<DataObject> ReadDataObject(const Json& document, JsonReader& reader);
    std::string resourcePath;
};

// A data object from its JSON form, outside the resources folder (save data, tools). Null (with an
// error) when "type" names no registered data class; bad fields are reported and keep their defaults.
std::shared_ptr<DataObject> ReadDataObject(const Json& document, JsonReader& reader);
// {"type": ..., fields...}: the form ReadDataObject reads back.
Json WriteDataObject(const DataObject& object, JsonWriter& writer);

}  // namespace engine
