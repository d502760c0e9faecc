/*
 * Turns data objects into JSON and back, using the registry to match the "type" tag with a class.
 * Reading checks the tag, creates the object, fills its fields, resolves references and then calls
 * OnLoaded; a failure before the fields gives null. Writing looks up the object's actual class and
 * puts its name beside the fields.
 */
#include "engine/reflect/DataObject.h"

#include "engine/reflect/JsonReader.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace detail {
// The class a data file names, checked; null (reported unless quiet) when it names none.
const TypeInfo* DataObjectClass(const Json& document, JsonReader& reader, bool quiet) {
    if (!document.is_object()) {
        if (!quiet) reader.Expected("a data object: {\"type\": class, fields...}", document);
        return nullptr;
    }
    auto tag = document.find("type");
    if (tag == document.end()) {
        if (!quiet) reader.Expected("a data object with a \"type\" naming its class", document);
        return nullptr;
    }
    auto scope = reader.Member("type");
    const TypeInfo* type =
        tag->is_string() ? reader.Registry().Find(tag->get_ref<const std::string&>()) : nullptr;
    if (!type || !type->IsDataObject()) {
        if (!quiet) reader.Expected("the name of a registered data object class", *tag);
        return nullptr;
    }
    if (!type->IsConcrete()) {
        if (!quiet) reader.Expected("a data object class that data can create (not an abstract one)", *tag);
        return nullptr;
    }
    return type;
}

// raw receives the address of the whole object, which field access needs; the DataObject part may
// lie elsewhere in it.
std::shared_ptr<DataObject> CreateDataObject(const TypeInfo& type, std::shared_ptr<void>& raw) {
    raw = type.CreateShared();
    if (!raw) return nullptr;
    // This shared_ptr shares raw's ownership while pointing at the DataObject part, so the object
    // survives when raw goes away.
    return std::shared_ptr<DataObject>(raw, type.AsDataObject(raw.get()));
}
}  // namespace detail

std::shared_ptr<DataObject> ReadDataObject(const Json& document, JsonReader& reader) {
    const TypeInfo* type = detail::DataObjectClass(document, reader, false);
    if (!type) return nullptr;
    std::shared_ptr<void> raw;
    auto object = detail::CreateDataObject(*type, raw);
    if (!object) return nullptr;
    ReadFields(*type, raw.get(), document, reader, {"type"});
    // References must be resolved before OnLoaded, which may rely on them.
    reader.ResolveReferences();
    object->OnLoaded();
    return object;
}

Json WriteDataObject(const DataObject& object, JsonWriter& writer) {
    const TypeInfo* type = writer.Registry().Find(std::type_index(typeid(object)));
    if (!type) {
        writer.Error(fmt::format("the data class {} is not registered; written as null",
                                 SimpleTypeName(typeid(object))));
        return nullptr;
    }
    Json out = Json::object();
    out["type"] = type->Name();
    // Casting to void* gives the start of the most derived object, matching the class that typeid
    // found.
    WriteFields(*type, dynamic_cast<const void*>(&object), writer, out);
    return out;
}

}  // namespace engine
