#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/DataObject.h"
#include "game/data/ConnectionData.h"
#include "game/data/DataTypes.h"

namespace Zelk::Data {

// A designer data asset. The data store lists every one; DataAccessor finds them by class and variant.
// The download fields are used only by the designer's spreadsheet download.
class BaseDataAsset : public engine::DataObject {
public:
    bool EnableDownloadDataOptions() const { return enableDownloadOptions; }
    void SetEnableDownloadDataOptions(bool enable) { enableDownloadOptions = enable; }
    const std::shared_ptr<ConnectionData>& GetConnectionData() const { return connectionData; }
    void SetConnectionData(std::shared_ptr<ConnectionData> connection) {
        connectionData = std::move(connection);
    }
    const std::string& SpreadsheetUrl() const { return spreadsheetUrl; }
    void SetSpreadsheetUrl(std::string url) { spreadsheetUrl = std::move(url); }
    const std::string& TableName() const { return tableName; }
    void SetTableName(std::string name) { tableName = std::move(name); }

    // Tells apart assets of one class: two assets of a class need two different variants.
    virtual std::string Variant() const { return {}; }

    // A debug dump of a registered object (a data object or a record) to the log, one line per field
    // in declaration order, nested objects indented by 2 and list elements by 3. Secrets are masked.
    // Null prints nothing.
    template <class T>
    static void PrintProperties(const T* obj, int indent = 0) {
        if (!obj) return;
        if constexpr (std::is_polymorphic_v<T>)
            PrintProperties(dynamic_cast<const void*>(obj), typeid(*obj), indent);
        else
            PrintProperties(static_cast<const void*>(obj), typeid(T), indent);
    }
    template <class T>
    static void PrintProperties(const std::shared_ptr<T>& obj, int indent = 0) {
        PrintProperties(obj.get(), indent);
    }
    // obj points at a whole object of the given class.
    static void PrintProperties(const void* obj, const std::type_info& type, int indent);

private:
    friend void ::RegisterDataTypes(engine::TypeRegistry& registry);

    bool enableDownloadOptions = false;
    std::shared_ptr<ConnectionData> connectionData;
    std::string spreadsheetUrl;
    std::string tableName;
};

// The file a loaded data object came from, as messages name it ("resources/Data/Tools.json"); its
// resources path when the file is gone, empty for one made in code.
std::string DataFileName(const engine::DataObject& object);

}  // namespace Zelk::Data
