#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"

namespace Zelk::RemoteConfig {

// The answer of a remote-configuration service for one key.
struct RemoteValue {
    std::any value;
    bool obtained = false;
};

// Where remote values come from. The game has no service, so the default source never obtains one;
// a real service would fill this interface.
class IRemoteConfigSource {
public:
    virtual ~IRemoteConfigSource() = default;
    virtual RemoteValue GetValue(const std::string& key, const std::any& defaultValue) = 0;
};

class DefaultsOnlySource final : public IRemoteConfigSource {
public:
    RemoteValue GetValue(const std::string&, const std::any& defaultValue) override {
        return {defaultValue, false};
    }
};

// The process-wide source; the defaults-only one unless another is set.
class RemoteConfigSource {
public:
    static IRemoteConfigSource& Current();
    static void Set(std::unique_ptr<IRemoteConfigSource> source);
};

// Fires its hook when the value equals checkValue (texts compare by content).
template <class T>
class ConditionalConfig {
public:
    T checkValue{};
    engine::Hook<> onValueSelected;

    void CheckValue(const T& value) {
        if (value == checkValue) onValueSelected.Invoke();
    }
};

// A scene component that lets a named configuration value drive the scene: it delivers the value to
// a hook and fires further hooks when the value equals chosen constants.
template <class T>
class RemoteConfigGenericComponent : public engine::Behaviour {
public:
    std::string key;
    T defaultValue{};
    bool hasObtainedValue = false;
    // "Toggle whether or not to call with the default value if remote value is not obtained"
    bool callIfNotConfigured = true;

    const std::string& Key() const { return key; }
    std::any GetDefaultValue() const { return defaultValue; }

    virtual engine::Hook<T>* OnValueSet() = 0;
    virtual std::vector<ConditionalConfig<T>>* ConditionalConfigurations() = 0;

    virtual void SetValue(const std::any& value, bool valueObtained) {
        const T* typed = std::any_cast<T>(&value);
        if (!typed) return;
        if (!valueObtained && !callIfNotConfigured) return;
        const T delivered = *typed;
        if (auto* hook = OnValueSet()) hook->Invoke(delivered);
        if (auto* conditions = ConditionalConfigurations())
            for (auto& condition : *conditions) condition.CheckValue(delivered);
    }

    // A designer hook may call this; no code of the game does.
    void OnSceneChange() {
        RemoteValue remote = RemoteConfigSource::Current().GetValue(key, GetDefaultValue());
        SetValue(remote.obtained ? remote.value : GetDefaultValue(), remote.obtained);
    }
};

// "Zelk/Remote Config/Remote Bool Value"
class RemoteConfigBoolComponent : public RemoteConfigGenericComponent<bool> {
public:
    using BoolEvent = engine::Hook<bool>;
    using BoolCondition = ConditionalConfig<bool>;
    BoolEvent onValueSet;
    // "Trigger Events based on the value of the remote config"
    std::vector<BoolCondition> conditionalConfigurations;
    BoolEvent* OnValueSet() override { return &onValueSet; }
    std::vector<BoolCondition>* ConditionalConfigurations() override { return &conditionalConfigurations; }
};

// "Zelk/Remote Config/Remote Float Value"
class RemoteConfigFloatComponent : public RemoteConfigGenericComponent<float> {
public:
    using FloatEvent = engine::Hook<float>;
    using FloatCondition = ConditionalConfig<float>;
    FloatEvent onValueSet;
    // "Trigger Events based on the value of the remote config"
    std::vector<FloatCondition> conditionalConfigurations;
    FloatEvent* OnValueSet() override { return &onValueSet; }
    std::vector<FloatCondition>* ConditionalConfigurations() override { return &conditionalConfigurations; }
};

// "Zelk/Remote Config/Remote Int Value"
class RemoteConfigIntComponent : public RemoteConfigGenericComponent<int> {
public:
    using IntEvent = engine::Hook<int>;
    using IntCondition = ConditionalConfig<int>;
    IntEvent onValueSet;
    // "Trigger Events based on the value of the remote config"
    std::vector<IntCondition> conditionalConfigurations;
    IntEvent* OnValueSet() override { return &onValueSet; }
    std::vector<IntCondition>* ConditionalConfigurations() override { return &conditionalConfigurations; }
};

// "Zelk/Remote Config/Remote String Value"
class RemoteConfigStringComponent : public RemoteConfigGenericComponent<std::string> {
public:
    using StringEvent = engine::Hook<std::string>;
    using StringCondition = ConditionalConfig<std::string>;
    StringEvent onValueSet;
    // "Trigger Events based on the value of the remote config"
    std::vector<StringCondition> conditionalConfigurations;
    StringEvent* OnValueSet() override { return &onValueSet; }
    std::vector<StringCondition>* ConditionalConfigurations() override { return &conditionalConfigurations; }
};

}  // namespace Zelk::RemoteConfig
