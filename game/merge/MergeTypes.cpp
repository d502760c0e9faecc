#include "merge/MergeTypes.h"

#include "merge/MergeItemInfo.h"
#include "merge/MergeItemRenderType.h"
#include "reflect/ClassBuilder.h"
#include "reflect/TypeRegistry.h"

void RegisterMergeTypes(engine::TypeRegistry& registry) {
    using namespace Merge;
    registry.Enum<MergeItemRenderType>(
        "MergeItemRenderType", {{"UI", MergeItemRenderType::UI}, {"World", MergeItemRenderType::World}});
    registry.Class<MergeItemInfo>("MergeItemInfo")
        .Field("level", &MergeItemInfo::level)
        .Field("type", &MergeItemInfo::type)
        .Field("slotId", &MergeItemInfo::slotId);
}
