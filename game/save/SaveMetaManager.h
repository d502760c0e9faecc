#pragma once

#include "engine/core/Component.h"

namespace Zelk::Save {

// A scene marker for the save layer; scenes name it, and it does nothing of its own.
class SaveMetaManager : public engine::Behaviour {};

}  // namespace Zelk::Save
