#pragma once

namespace Merge {

// What a slot holds: nothing, an item, or the target item of a merge whose result it will receive.
enum class SlotState { Empty = 0, Active = 1, Merging = 2 };

}  // namespace Merge
