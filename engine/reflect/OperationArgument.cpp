/*
 * Builds and describes the tagged values passed to operations that data calls. Each factory starts
 * from an empty argument, sets the kind and fills the one member that goes with it, so the kind
 * says which member is meaningful: a false boolValue in an int argument is just the default. The
 * exact value stays empty here; the FromValue template calls these factories and adds it
 * afterwards.
 */
#include "engine/reflect/OperationArgument.h"

#include <fmt/format.h>

namespace engine {

OperationArgument OperationArgument::FromBool(bool value) {
    OperationArgument argument;
    argument.kind = Kind::Bool;
    argument.boolValue = value;
    return argument;
}

OperationArgument OperationArgument::FromInt(long long value) {
    OperationArgument argument;
    argument.kind = Kind::Int;
    argument.intValue = value;
    return argument;
}

OperationArgument OperationArgument::FromFloat(double value) {
    OperationArgument argument;
    argument.kind = Kind::Float;
    argument.floatValue = value;
    return argument;
}

OperationArgument OperationArgument::FromString(std::string value) {
    OperationArgument argument;
    argument.kind = Kind::String;
    argument.text = std::move(value);
    return argument;
}

// A null pointer still gives kind Object, so the kind alone does not show that there is an object.
OperationArgument OperationArgument::FromObject(Object* value) {
    OperationArgument argument;
    argument.kind = Kind::Object;
    argument.object = Ref<Object>(value);
    return argument;
}

OperationArgument OperationArgument::FromAssetPath(std::string path) {
    OperationArgument argument;
    argument.kind = Kind::Asset;
    // Shares its storage with plain strings; the kind tells the two apart.
    argument.text = std::move(path);
    return argument;
}

std::string_view OperationArgument::KindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "no argument";
        case Kind::Bool:
            return "a bool";
        case Kind::Int:
            return "an int";
        case Kind::Float:
            return "a float";
        case Kind::String:
            return "a string";
        case Kind::Object:
            return "an object";
        case Kind::Asset:
            return "an asset";
        case Kind::Value:
            return "a value";
    }
    // Reached only by a number outside the enumerators, since the switch handles each of them.
    return "a value";
}

std::string OperationArgument::Describe() const {
    switch (kind) {
        case Kind::Bool:
            return fmt::format("the bool {}", boolValue);
        case Kind::Int:
            return fmt::format("the int {}", intValue);
        case Kind::Float:
            return fmt::format("the float {}", floatValue);
        case Kind::String:
            return fmt::format("the string \"{}\"", text);
        case Kind::Asset:
            // FromValue gives a shared pointer kind Asset without a path, so the text can be empty
            // here.
            return text.empty() ? "an asset" : fmt::format("the asset '{}'", text);
        // None, Object and Value fall back on the kind's general wording.
        default:
            return std::string(KindName(kind));
    }
}

}  // namespace engine
