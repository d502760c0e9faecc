/*
 * Provides the classes, the registry contents and the fixture behind tests that reach fields and
 * operations by name. RegisterTestTypes describes the C++ types to a TypeRegistry, and ReflectTest
 * fills a registry of its own with the core types and these, then installs it as the one in use.
 * Some operations write to a shared call log, which the fixture empties during set-up. The order
 * of registration is part of the contract, because lookups by base return classes in that order.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/data/EngineCoreTypes.h"
#include "engine/data/Template.h"
#include "engine/data/TextAsset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/DataObject.h"
#include "engine/reflect/Hook.h"
#include "engine/reflect/Layers.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

// Classes that data names in the reflection and data-file tests.
namespace reflect_test {

// What operations and listeners were called, in order.
inline std::vector<std::string>& CallLog() {
    // A static inside an inline function is one object for the whole program, so every source file
    // that includes this header sees the same log. It outlives a single test, which is why
    // ReflectTest clears it in SetUp.
    static std::vector<std::string> log;
    return log;
}

// No enumerator's value equals its position: Plum is at position 2, counting from 0, but holds 7.
// Code that confuses the two gives a visibly wrong result.
enum class Fruit { Apple = 1, Pear = 2, Plum = 7 };

// Held by value inside Everything, with no base class. The default count of 1 lets a test tell a
// value left alone from one that was zeroed.
struct Spawn {
    glm::vec3 offset{0.0f};
    int count = 1;
};

// Area is pure, so a Shape cannot be created itself and a pointer to one has to name a concrete
// class such as Circle or Square.
struct Shape {
    virtual ~Shape() = default;
    virtual float Area() const = 0;
    std::string label;
};
struct Circle : Shape {
    // A factor of 3 in place of pi keeps results exact for small whole radii: radius 2 gives 12.
    float Area() const override { return 3.0f * radius * radius; }
    float radius = 1.0f;
};
struct Square : Shape {
    float Area() const override { return side * side; }
    float side = 1.0f;
};
struct Unrelated {
    int x = 0;
};

// Independent of engine::Component. Health and Barrel take it as a second base, so a pointer to it
// may hold a different address from the component's own pointer and needs a real cast between the
// two.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(float amount) = 0;
};

class StoreData : public engine::DataObject {
public:
    int coins = 0;
    std::string title;
    // Lets one StoreData refer to another, so chains can be built. These are owning pointers, so a
    // ring of them would keep itself alive.
    std::shared_ptr<StoreData> next;
    // Raised only by OnLoaded and not registered as a field, so data cannot set it and the count
    // shows how often loading finished.
    int loadedCalls = 0;

protected:
    void OnLoaded() override { ++loadedCalls; }
};

class OtherData : public engine::DataObject {
public:
    int value = 0;
};

class Health : public engine::Behaviour, public IDamageable {
public:
    float hitPoints = 10.0f;
    int createdCalls = 0;

    void TakeDamage(float amount) override {
        // There is no lower limit: taking 12 from the initial 10 leaves -2.
        hitPoints -= amount;
        CallLog().push_back("TakeDamage");
    }
    void Heal() {
        hitPoints += 1.0f;
        CallLog().push_back("Heal");
    }
    // Throws before touching hitPoints or the log, so a call leaves no trace except the exception.
    void Fail() { throw std::runtime_error("the health bar broke"); }

protected:
    void OnCreate() override { ++createdCalls; }
};

// A second implementer, registered after Health.
class Barrel : public engine::Component, public IDamageable {
public:
    // Ignores the amount and logs nothing, so a "TakeDamage" entry in the log comes from a Health.
    void TakeDamage(float) override {}
};

class Label : public engine::Behaviour {
public:
    std::string text;
    void SetText(const std::string& value) {
        text = value;
        // The argument goes into the entry, so "SetText:hi" proves both the call and the value it
        // was given.
        CallLog().push_back("SetText:" + value);
    }
};

// A field of every kind.
class Everything : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string label;
    Fruit fruit = Fruit::Apple;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 extent{0.0f};
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color color;
    engine::LayerIndex layer;
    engine::LayerMask mask;
    engine::Curve curve;
    engine::Ref<engine::GameObject> partner;
    engine::Ref<Health> health;
    // Typed by the interface, so a Health or a Barrel fits here, while the field above takes a
    // Health.
    engine::Ref<IDamageable> damageable;
    std::shared_ptr<engine::Template> prefab;
    std::shared_ptr<engine::TextAsset> note;
    std::shared_ptr<StoreData> settings;
    Spawn spawn;
    std::shared_ptr<Shape> shape;
    std::vector<int> numbers;
    // std::vector<bool> packs its elements and hands out proxies, not bool references, so generic
    // code that takes an element's address does not work on it.
    std::vector<bool> switches;
    // Elements are pointers so that one list can mix Circle and Square without slicing them.
    std::vector<std::shared_ptr<Shape>> shapes;
    std::vector<engine::Ref<engine::GameObject>> friends;
    engine::Hook<> onPoke;
    engine::Hook<float> onValue;
};

// The fixture calls this after RegisterEngineCoreTypes, so the Behaviour, Component and DataObject
// named as bases are registered by then. Moving a line here can break tests that compare class
// lists in order.
inline void RegisterTestTypes(engine::TypeRegistry& registry) {
    using engine::Behaviour;
    using engine::Component;
    // The name list is written by hand, so a new Fruit enumerator needs an entry here as well.
    registry.Enum<Fruit>("Fruit", {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}, {"Plum", Fruit::Plum}});
    registry.Class<Spawn>("Spawn").Field("offset", &Spawn::offset).Field("count", &Spawn::count);
    registry.Class<Shape>("Shape").Field("label", &Shape::label);
    registry.Class<Circle>("Circle").Base<Shape>().Field("radius", &Circle::radius);
    registry.Class<Unrelated>("Unrelated").Field("x", &Unrelated::x);
    registry.Class<Square>("Square").Base<Shape>().Field("side", &Square::side);
    // TakeDamage is registered on the interface alone. Health does not repeat it, so calling it by
    // name on a Health has to go through Implements.
    registry.Interface<IDamageable>("IDamageable").Operation("TakeDamage", &IDamageable::TakeDamage);
    registry.Class<StoreData>("StoreData")
        .Base<engine::DataObject>()
        .Field("coins", &StoreData::coins)
        .Field("title", &StoreData::title)
        .Field("next", &StoreData::next);
    registry.Class<OtherData>("OtherData").Base<engine::DataObject>().Field("value", &OtherData::value);
    registry.Class<Health>("Health")
        .Base<Behaviour>()
        .Implements<IDamageable>()
        .Field("hitPoints", &Health::hitPoints)
        .Operation("Heal", &Health::Heal)
        .Operation("Fail", &Health::Fail);
    registry.Class<Label>("Label")
        .Base<Behaviour>()
        .Field("text", &Label::text)
        .Operation("SetText", &Label::SetText);
    registry.Class<Everything>("Everything")
        .Base<Behaviour>()
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("small", &Everything::small)
        .Field("ratio", &Everything::ratio)
        .Field("precise", &Everything::precise)
        .Field("label", &Everything::label)
        .Field("fruit", &Everything::fruit)
        .Field("size", &Everything::size)
        .Field("offset", &Everything::offset)
        .Field("extent", &Everything::extent)
        .Field("turn", &Everything::turn)
        .Field("color", &Everything::color)
        .Field("layer", &Everything::layer)
        .Field("mask", &Everything::mask)
        .Field("curve", &Everything::curve)
        .Field("partner", &Everything::partner)
        .Field("health", &Everything::health)
        .Field("damageable", &Everything::damageable)
        .Field("prefab", &Everything::prefab)
        .Field("note", &Everything::note)
        .Field("settings", &Everything::settings)
        .Field("spawn", &Everything::spawn)
        .Field("shape", &Everything::shape)
        .Field("numbers", &Everything::numbers)
        .Field("switches", &Everything::switches)
        .Field("shapes", &Everything::shapes)
        .Field("friends", &Everything::friends)
        .Field("onPoke", &Everything::onPoke)
        .Field("onValue", &Everything::onValue);
    // Comes last, so Barrel follows Everything in the list for Component and Health in the list
    // for IDamageable.
    registry.Class<Barrel>("Barrel").Base<Component>().Implements<IDamageable>();
}

inline std::filesystem::path FixturesPath() {
    // MERGEISLE_TESTS_DIR has to be defined before this header is compiled, as something a path
    // can be built from.
    return std::filesystem::path(MERGEISLE_TESTS_DIR) / "engine" / "data" / "fixtures";
}

// A fresh engine whose resources folder is the fixtures, with a registry of the core and test types
// installed as the one in use.
class ReflectTest : public testing_support::EngineTest {
protected:
    // The base runs first to bring up the engine, and the registry is installed last, once it is
    // complete.
    void SetUp() override {
        EngineTest::SetUp();
        CallLog().clear();
        engine::RegisterEngineCoreTypes(registry);
        RegisterTestTypes(registry);
        engine::TypeRegistry::Install(&registry);
    }
    engine::EngineSettings Settings() override {
        engine::EngineSettings settings;
        settings.resourcesPath = FixturesPath();
        return settings;
    }

    // GoogleTest makes a new fixture object for each test, so a test may add types here without
    // affecting the next one.
    engine::TypeRegistry registry;
};

}  // namespace reflect_test
