#pragma once

#include <string>

#include "game/save/JsonObjectSerializerWrapper.h"

namespace Zelk::Serialization {

// The one way save data becomes text and back: compact JSON in the save form (SaveJson.h).
class Serializer {
public:
    template <class T>
    static std::string Serialize(const T& obj) {
        return Save::JsonObjectSerializerWrapper::ToJson(obj);
    }
    template <class T>
    static T Deserialize(const std::string& json) {
        return Save::JsonObjectSerializerWrapper::FromJson<T>(json);
    }
};

}  // namespace Zelk::Serialization
