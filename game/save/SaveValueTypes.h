#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/save/SaveValue.h"

namespace Zelk::Save {

// The typed save values. Lists and arrays are reference kinds: they may hold no list at all, which is
// not the same as an empty one. (Arrays keep their own class names, and so their tags in a snapshot;
// in memory both are a std::vector.)
class SaveValueBool final : public SaveValue<bool> {};
class SaveValueString final : public SaveValue<std::string> {};
class SaveValueInt final : public SaveValue<std::int32_t> {};
class SaveValueFloat final : public SaveValue<float> {};
class SaveValueDouble final : public SaveValue<double> {};
class SaveValueVector3 final : public SaveValue<glm::vec3> {};
class SaveValueVector2 final : public SaveValue<glm::vec2> {};

class SaveValueListBool final : public SaveValue<std::shared_ptr<std::vector<bool>>> {};
class SaveValueListString final : public SaveValue<std::shared_ptr<std::vector<std::string>>> {};
class SaveValueListInt final : public SaveValue<std::shared_ptr<std::vector<std::int32_t>>> {};
class SaveValueListFloat final : public SaveValue<std::shared_ptr<std::vector<float>>> {};
class SaveValueListDouble final : public SaveValue<std::shared_ptr<std::vector<double>>> {};
class SaveValueListVector3 final : public SaveValue<std::shared_ptr<std::vector<glm::vec3>>> {};
class SaveValueListVector2 final : public SaveValue<std::shared_ptr<std::vector<glm::vec2>>> {};

class SaveValueArrayBool final : public SaveValue<std::shared_ptr<std::vector<bool>>> {};
class SaveValueArrayString final : public SaveValue<std::shared_ptr<std::vector<std::string>>> {};
class SaveValueArrayInt final : public SaveValue<std::shared_ptr<std::vector<std::int32_t>>> {};
class SaveValueArrayFloat final : public SaveValue<std::shared_ptr<std::vector<float>>> {};
class SaveValueArrayDouble final : public SaveValue<std::shared_ptr<std::vector<double>>> {};
// One vector each, despite the names.
class SaveValueArrayVector3 final : public SaveValue<glm::vec3> {};
class SaveValueArrayVector2 final : public SaveValue<glm::vec2> {};

}  // namespace Zelk::Save
