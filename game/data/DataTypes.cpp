/*
 * Describes the data classes to the type registry: enumerations first, then assets and components,
 * wrappers, row structs and the assets that hold those rows. Each field pairs a quoted name with a
 * member pointer, which ties a name in data to a C++ member. Private and protected members such as
 * DataStore::dataAssets can be named here because their classes befriend this function. It ends by
 * registering the resets of the static lookup and the accessors' caches.
 */
#include "game/data/DataTypes.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/BaseDataAsset.h"
#include "game/data/ConnectionData.h"
#include "game/data/DataAccessor.h"
#include "game/data/DataAssetResourceGenerator.h"
#include "game/data/DataAssetResourceItems.h"
#include "game/data/DataAssetTool.h"
#include "game/data/DataObjectWrapper.h"
#include "game/data/DataStore.h"
#include "game/data/DownloadDataContainer.h"
#include "game/data/GameEnums.h"
#include "game/data/QueryType.h"
#include "game/data/ResourceGeneratorDataAccessor.h"
#include "game/data/ResourceItemDataAccessor.h"
#include "game/data/ResourceYield.h"
#include "game/data/ToolDataAccessor.h"

void RegisterDataTypes(engine::TypeRegistry& registry) {
    using namespace Zelk::Data;
    using namespace Data;

    // Each enumeration is registered with the table its ToString reads, so data and messages share
    // one spelling.
    registry.Enum("ResourceItemType", ResourceItemTypeNames);
    registry.Enum("ResourceGeneratorType", ResourceGeneratorTypeNames);
    registry.Enum("ToolType", ToolTypeNames);
    registry.Enum("PlayerActionType", PlayerActionTypeNames);
    registry.Enum("QueryType", QueryTypeNames);

    registry.Class<ConnectionData>("ConnectionData")
        .Base<engine::DataObject>()
        .Field("webServiceUrl", &ConnectionData::webServiceUrl)
        .Field("servicePassword", &ConnectionData::servicePassword);
    // The three concrete assets below name this class as their base and don't list these four
    // fields again.
    registry.Class<BaseDataAsset>("BaseDataAsset")
        .Base<engine::DataObject>()
        .Abstract()
        .Field("enableDownloadOptions", &BaseDataAsset::enableDownloadOptions)
        .Field("connectionData", &BaseDataAsset::connectionData)
        .Field("spreadsheetUrl", &BaseDataAsset::spreadsheetUrl)
        .Field("tableName", &BaseDataAsset::tableName);
    // The list holds pointers to the abstract base, so item, generator and tool assets can stand
    // in it side by side.
    registry.Class<DataStore>("DataStore")
        .Base<engine::DataObject>()
        .Field("dataAssets", &DataStore::dataAssets);
    // query is registered as plain text like the rest, so the container itself notices a misspelt
    // one only when QueryType() parses it.
    registry.Class<DownloadDataContainer>("DownloadDataContainer")
        .Base<engine::Component>()
        .Field("query", &DownloadDataContainer::query)
        .Field("result", &DownloadDataContainer::result)
        .Field("msg", &DownloadDataContainer::msg)
        .Field("payload", &DownloadDataContainer::payload)
        .Field("objType", &DownloadDataContainer::objType)
        .Field("column", &DownloadDataContainer::column)
        .Field("row", &DownloadDataContainer::row)
        .Field("searchField", &DownloadDataContainer::searchField)
        .Field("searchValue", &DownloadDataContainer::searchValue)
        .Field("value", &DownloadDataContainer::value);

    registry.Class<BaseDataObjectWrapper>("BaseDataObjectWrapper")
        .Field("name", &BaseDataObjectWrapper::name);
    // obj is declared in the DataObjectWrapper template, which isn't registered itself, so each
    // concrete wrapper lists obj and names BaseDataObjectWrapper as its base. The pointer belongs
    // to the template's type, so Field must accept a pointer to a base's member.
    registry.Class<DataObjectWrapperMaterial>("DataObjectWrapperMaterial")
        .Base<BaseDataObjectWrapper>()
        .Field("obj", &DataObjectWrapper<engine::Material>::obj);
    registry.Class<DataObjectWrapperTemplate>("DataObjectWrapperTemplate")
        .Base<BaseDataObjectWrapper>()
        .Field("obj", &DataObjectWrapper<engine::Template>::obj);
    registry.Class<DataObjectWrapperSprite>("DataObjectWrapperSprite")
        .Base<BaseDataObjectWrapper>()
        .Field("obj", &DataObjectWrapper<engine::Sprite>::obj);
    registry.Class<DataObjectWrapperTexture>("DataObjectWrapperTexture")
        .Base<BaseDataObjectWrapper>()
        .Field("obj", &DataObjectWrapper<engine::Texture>::obj);

    registry.Class<Resource::ResourceYield>("ResourceYield")
        .Field("itemType", &Resource::ResourceYield::itemType)
        .Field("itemLevel", &Resource::ResourceYield::itemLevel)
        .Field("quantity", &Resource::ResourceYield::quantity);
    // The quoted names copy the members' capitals, unlike the other rows. Renaming the C++ member
    // alone is harmless to data; changing the quoted name is not.
    registry.Class<DataResourceItem>("DataResourceItem")
        .Field("Name", &DataResourceItem::Name)
        .Field("Description", &DataResourceItem::Description)
        .Field("RendererObject", &DataResourceItem::RendererObject)
        .Field("ItemSprite", &DataResourceItem::ItemSprite);
    // No range is checked here. ResourceGeneratorDataAccessor clamps health, yield quantities and
    // item levels when it fills its cache, so a health of 0 in the data is used as 1.
    registry.Class<DataResourceGenerator>("DataResourceGenerator")
        .Field("resourceGeneratorType", &DataResourceGenerator::resourceGeneratorType)
        .Field("resourceGeneratorVisual", &DataResourceGenerator::resourceGeneratorVisual)
        .Field("harvestTool", &DataResourceGenerator::harvestTool)
        .Field("itemYields", &DataResourceGenerator::itemYields)
        .Field("health", &DataResourceGenerator::health);
    registry.Class<DataTool>("DataTool")
        .Field("toolType", &DataTool::toolType)
        .Field("sprite", &DataTool::sprite)
        .Field("playerActionType", &DataTool::playerActionType);

    // data comes from the unregistered DataAsset template, so each asset registers it with its own
    // row type. itemType is stored beside the rows because Variant() is built from it: the item
    // accessor asks for "Wood" and needs the asset whose itemType is Wood.
    registry.Class<DataAssetResourceItems>("DataAssetResourceItems")
        .Base<BaseDataAsset>()
        .Field("data", &DataAsset<DataResourceItem>::data)
        .Field("itemType", &DataAssetResourceItems::itemType);
    // No type field at asset level: one asset covers all generator kinds, and each row names its
    // own.
    registry.Class<DataAssetResourceGenerator>("DataAssetResourceGenerator")
        .Base<BaseDataAsset>()
        .Field("data", &DataAsset<DataResourceGenerator>::data);
    registry.Class<DataAssetTool>("DataAssetTool")
        .Base<BaseDataAsset>()
        .Field("data", &DataAsset<DataTool>::data);

    // The lookup and the accessors' caches go back to their start-up state with the other static managers.
    engine::StaticResets::Register("Zelk::Data::DataAccessor", &DataAccessor::Reset);
    // The accessors share ownership of the asset data they cache, so resetting the lookup alone
    // would leave them answering from the old assets.
    engine::StaticResets::Register("Data::ResourceItemDataAccessor", &ResourceItemDataAccessor::Reset);
    engine::StaticResets::Register("Data::ResourceGeneratorDataAccessor",
                                   &ResourceGeneratorDataAccessor::Reset);
    engine::StaticResets::Register("Data::ToolDataAccessor", &ToolDataAccessor::Reset);
}
