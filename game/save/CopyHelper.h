#pragma once

#include <string>

#include "game/save/Clipboard.h"
#include "game/save/Serializer.h"

namespace Zelk::Helper {

class CopyHelper {
public:
    // A copy that shares nothing with the original, made through the save form's JSON.
    template <class T>
    static T DeepCopy(const T& obj) {
        return Serialization::Serializer::Deserialize<T>(Serialization::Serializer::Serialize(obj));
    }
    static void CopyTextToClipboard(const std::string& text) { Clipboard::Current().SetText(text); }
};

}  // namespace Zelk::Helper
