/*
 * Writes a registered object to the log field by field, working from reflection data instead of
 * code for each class. PrintProperties looks the class up and hands the object to a Printer, which
 * turns each field into Json and picks a form for it by its name and kind. Live objects go through
 * Object, which knows the kinds; values already written as Json go through Record and Elements,
 * which judge by the Json alone. A data object named by its path is loaded and leads back into
 * Object, one level deeper.
 */
#include "game/data/BaseDataAsset.h"

#include <set>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zelk::Data {

namespace {

using engine::FieldKind;
using engine::Json;

// Fields whose values are secrets, wherever they appear.
constexpr std::string_view SecretFieldNames[] = {"servicePassword"};
// The same length for every value, so the log does not give away how long a secret is.
constexpr std::string_view MaskedValue = "********";

// The match is exact and case-sensitive, so a new secret field must be listed above under the very
// name it is registered with.
bool IsSecret(std::string_view fieldName) {
    for (auto secret : SecretFieldNames)
        if (secret == fieldName) return true;
    return false;
}

// A negative indent counts as zero; cast to an unsigned size it would become an enormous length.
std::string Pad(int indent) {
    return std::string(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ');
}

// Strings come out without the quotes and escapes that dump would add, and null comes out as
// nothing.
std::string Text(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

// The data object an asset field's path names, which the dump opens like a nested record; null for
// every other kind of asset. The file is looked at before loading, so sprites and templates never
// reach the data-object loader.
std::shared_ptr<engine::DataObject> DataObjectAt(const Json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return nullptr;
    const std::string& path = value.get_ref<const std::string&>();
    auto file = engine::Resources::FindFile(path, {".json"});
    if (!file) return nullptr;
    auto document = engine::Resources::ReadJsonFile(*file);
    if (!document || !document->is_object()) return nullptr;
    auto tag = document->find("type");
    if (tag == document->end() || !tag->is_string()) return nullptr;
    // The file must name a registered data object class; for anything else the caller prints the
    // path as plain text.
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(tag->get_ref<const std::string&>());
    if (!type || !type->IsDataObject()) return nullptr;
    return engine::Resources::Load<engine::DataObject>(path);
}

class Printer {
public:
    void Object(const void* self, const engine::TypeInfo& type, int indent) {
        // The set holds only the objects now being printed, since each leaves it when its fields
        // are done. An object named by two sibling fields is therefore printed in full twice,
        // while one met again inside itself stops here.
        if (!visiting.insert(self).second) {
            engine::Log::Info("{}(printed above)", Pad(indent));
            return;
        }
        engine::JsonWriter writer;
        for (const auto& field : type.Fields()) {
            const engine::FieldInfo& info = *field.field;
            Json value = info.write(self, writer);
            // Tested before the kind, so that a secret holding a list or a record is masked as a
            // whole.
            if (IsSecret(info.name)) {
                Secret(info.name, value, indent);
            } else if (info.kind == FieldKind::List) {
                // Text elements are text; any other string element is an asset's path.
                Elements(value, indent, info.valueType != std::type_index(typeid(std::vector<std::string>)));
            } else if (info.kind == FieldKind::Record ||
                       (info.kind == FieldKind::Shared && value.is_object())) {
                // A shared field written as a Json object carries its data inline and needs no
                // loading; one written as a string is tried as a path in the next branch.
                engine::Log::Info("{}{}:", Pad(indent), info.name);
                Record(value, indent + 2);
            } else if (auto object = info.kind == FieldKind::Shared ? DataObjectAt(value) : nullptr) {
                engine::Log::Info("{}{}:", Pad(indent), info.name);
                DataObject(*object, indent + 2);
            } else {
                engine::Log::Info("{}{}: {}", Pad(indent), info.name, Text(value));
            }
        }
        visiting.erase(self);
    }

private:
    void DataObject(const engine::DataObject& object, int indent) {
        // The runtime class decides which fields are printed. The cast to const void* yields the
        // start of the whole object, which is the address the field writers expect and the one
        // visiting compares.
        const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(std::type_index(typeid(object)));
        if (type) Object(dynamic_cast<const void*>(&object), *type, indent);
    }

    void Secret(const std::string& name, const Json& value, int indent) {
        // An empty secret prints as empty, so the log still tells whether one is set.
        engine::Log::Info("{}{}: {}", Pad(indent), name, Text(value).empty() ? "" : MaskedValue);
    }

    void Elements(const Json& list, int indent, bool stringsArePaths) {
        if (!list.is_array()) return;
        for (const auto& element : list) {
            if (element.is_object()) {
                // List contents sit three deeper than the list: at indent 2, the fields of a
                // record and a plain element both start after 5 spaces.
                Record(element, indent + 3);
            } else if (auto object = stringsArePaths ? DataObjectAt(element) : nullptr) {
                DataObject(*object, indent + 3);
            } else {
                engine::Log::Info("{}{}", Pad(indent + 3), Text(element));
            }
        }
    }

    // A record written inline: its members are its fields in declaration order. What kind each member
    // is does not survive the writing, so strings here print as they are.
    void Record(const Json& record, int indent) {
        for (const auto& [name, value] : record.items()) {
            if (name == "$type") continue;
            if (IsSecret(name)) {
                Secret(name, value, indent);
            } else if (value.is_array()) {
                Elements(value, indent, false);
            } else if (value.is_object()) {
                engine::Log::Info("{}{}:", Pad(indent), name);
                Record(value, indent + 2);
            } else {
                engine::Log::Info("{}{}: {}", Pad(indent), name, Text(value));
            }
        }
    }

    std::set<const void*> visiting;  // the objects being printed, so objects naming each other end
};

}  // namespace

std::string DataFileName(const engine::DataObject& object) {
    auto file = engine::Resources::FindFile(object.ResourcePath(), {".json"});
    return file ? engine::Resources::DisplayName(*file) : object.ResourcePath();
}

void BaseDataAsset::PrintProperties(const void* obj, const std::type_info& type, int indent) {
    if (!obj) return;
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(std::type_index(type));
    if (!info) {
        engine::Log::Warning("{} is not a registered class, so its properties cannot be printed",
                             engine::SimpleTypeName(type));
        return;
    }
    // The field writers read obj through an untyped pointer, so info must describe exactly the
    // class of the object behind it.
    Printer().Object(obj, *info, indent);
}

}  // namespace Zelk::Data
