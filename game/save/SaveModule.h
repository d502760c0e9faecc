#pragma once

namespace engine {
class TypeRegistry;
}

namespace Zelk::Save {

// The save layer's classes: the save values (each by its class name, which is also how a snapshot
// finds the kind a tag names), the records they store and the scene marker. A module that adds a
// save value class registers it the same way:
//     registry.Class<SaveValueMergeItemInfos>("SaveValueMergeItemInfos").Base<Zelk::Save::SaveValue<>>();
void RegisterSaveTypes(engine::TypeRegistry& registry);

}  // namespace Zelk::Save
