#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/data/DataTypes.h"

namespace Zelk::Data {

// The lower-cased simple class name ("sprite"), which the search filters use.
std::string LowerCaseSimpleTypeName(const std::type_info& type);

// A named, typed reference to an engine asset, for use inside data rows.
class BaseDataObjectWrapper {
public:
    virtual ~BaseDataObjectWrapper() = default;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // The wrapped asset class.
    virtual const std::type_info& ObjectType() const = 0;
    // What the designer's asset picker searches with ("t: sprite").
    virtual std::string EditorSearchFilter() const = 0;
    // What the picker hands over: an engine asset as the std::shared_ptr of its class, or nothing (an
    // empty std::any or nullptr). An asset of another class is refused with a logged error.
    virtual void EditorSetObject(const std::any& obj) = 0;

protected:
    // "Couldn't convert <the object's class> to <full name of wanted>".
    static void ReportWrongObject(const std::any& obj, const std::type_info& wanted);

private:
    friend void ::RegisterDataTypes(engine::TypeRegistry& registry);

    std::string name;
};

template <class T>
class DataObjectWrapper : public BaseDataObjectWrapper {
public:
    const std::shared_ptr<T>& Object() const { return obj; }

    const std::type_info& ObjectType() const override { return typeid(T); }
    std::string EditorSearchFilter() const override { return "t: " + LowerCaseSimpleTypeName(typeid(T)); }
    void EditorSetObject(const std::any& picked) override {
        if (!picked.has_value() || picked.type() == typeid(std::nullptr_t)) {
            obj = nullptr;
        } else if (const auto* asset = std::any_cast<std::shared_ptr<T>>(&picked)) {
            obj = *asset;
        } else {
            ReportWrongObject(picked, typeid(T));
        }
    }

private:
    friend void ::RegisterDataTypes(engine::TypeRegistry& registry);

    std::shared_ptr<T> obj;
};

class DataObjectWrapperMaterial : public DataObjectWrapper<engine::Material> {};
class DataObjectWrapperSprite : public DataObjectWrapper<engine::Sprite> {};
class DataObjectWrapperTexture : public DataObjectWrapper<engine::Texture> {};

// Object templates: the picker's filter selects templates rather than a class of asset.
class DataObjectWrapperTemplate : public DataObjectWrapper<engine::Template> {
public:
    std::string EditorSearchFilter() const override { return "t: template"; }
};

}  // namespace Zelk::Data
