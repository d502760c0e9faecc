#include "merge/MergeTypes.h"

#include "merge/MergeItemInfo.h"
#include "merge/MergeItemRenderType.h"
#include "merge/Viewport.h"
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
    registry.Class<Zelk::General::Viewport>("Viewport")
        .Field("top", &Zelk::General::Viewport::top)
        .Field("bottom", &Zelk::General::Viewport::bottom)
        .Field("left", &Zelk::General::Viewport::left)
        .Field("right", &Zelk::General::Viewport::right);
}
