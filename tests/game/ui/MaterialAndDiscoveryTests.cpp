/*
 * Covers three helpers: components that read and write a shader property by name, a relay that
 * turns numbers into text for an event, and a search for registered classes that implement an
 * interface. The material tests follow which material a value lands on as renderers and materials
 * are assigned. The discovery tests register a small class family in the fixture's registry and
 * compare the names found, in order, for each filter.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/AssemblyHelper.h"
#include "game/ui/EventListenerConvertToStringEvent.h"
#include "game/ui/MaterialPropertyAccess.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using namespace Zelk::General;
using Zelk::Helper::AssemblyHelper;

namespace {

using MaterialAccessTest = testing_support::GameTest;

TEST_F(MaterialAccessTest, WithoutARendererNothingHappensAndALaterRendererIsPickedUp) {
    auto* object = GameObject::Create("Tinted");
    auto* access = object->AddComponent<MaterialPropertyAccessColor>();
    access->shaderPropertyName = "_Color";
    // With neither a renderer nor a material this write must do nothing, and the read after it
    // falls back to the default colour.
    access->SetShaderValue(Color::Red);
    EXPECT_EQ(access->GetShaderValue(), Color{}) << "no materials: the default";

    auto shared = Material::Create(Color::White);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->material = shared;
    // The renderer was added after the component, so it is handed over explicitly before the next
    // write.
    access->SetRenderer(renderer);
    access->SetShaderValue(Color::Red);
    EXPECT_EQ(access->GetShaderValue(), Color::Red);
    EXPECT_EQ(renderer->material->color, Color::Red);
    // The test keeps its own pointer to the original. After the write the renderer holds a
    // different material, so other users of the original keep their white.
    EXPECT_EQ(shared->color, Color::White) << "the renderer's own instance changes, not the shared material";
}

TEST_F(MaterialAccessTest, AnExplicitMaterialStaysInUseAfterSetRenderer) {
    auto* object = GameObject::Create("Glow");
    auto* access = object->AddComponent<MaterialPropertyAccessFloat>();
    access->shaderPropertyName = "_Glow";
    access->DefaultValue = 0.25f;
    auto chosen = Material::Create(Color::White);
    // The explicit material is set first and has to win over the renderer given later. The checks
    // look at both sides: the chosen material gets 0.25 and the renderer's never gains the
    // property.
    access->SetMaterial(chosen);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->material = Material::Create(Color::Blue);
    access->SetRenderer(renderer);
    access->SetDefaultValue();
    EXPECT_FLOAT_EQ(chosen->GetFloat(Material::PropertyToID("_Glow")), 0.25f);
    EXPECT_FALSE(renderer->material->HasProperty(Material::PropertyToID("_Glow")));
}

TEST_F(MaterialAccessTest, NumbersBecomeTextForTheHook) {
    auto* relay = GameObject::Create("Relay")->AddComponent<EventListenerConvertToStringEvent>();
    std::vector<std::string> told;
    relay->receivedValueEvent.AddListener([&](std::string text) { told.push_back(text); });
    // The argument type picks the conversion: int, float, double and vector. Whole numbers print
    // without a decimal part, also inside the vector, where 1 stays "1" next to "-2.5".
    relay->OnReceiveValue(42);
    relay->OnReceiveValue(0.5f);
    relay->OnReceiveValue(2.25);
    relay->OnReceiveValue(glm::vec3(1, -2.5f, 0));
    EXPECT_EQ(told, (std::vector<std::string>{"42", "0.5", "2.25", "(1, -2.5, 0)"}));
}

// A small class family registered in the test's own registry.
struct IConsentScreen {
    // Lets an implementation be deleted correctly through an interface pointer.
    virtual ~IConsentScreen() = default;
};
struct BaseScreen : IConsentScreen {};
struct PlainScreen : BaseScreen {};
struct FancyScreen : BaseScreen {};
struct FancierScreen : FancyScreen {};
// Implements the interface and is also a Behaviour, which makes it the one scene component in the
// family.
class ScreenComponent : public Behaviour, public IConsentScreen {};

class DiscoveryTest : public testing_support::GameTest {
protected:
    // The order of registration is the order the expected lists use, so moving a line here changes
    // the results below.
    void SetUp() override {
        GameTest::SetUp();
        registry->Interface<IConsentScreen>("IConsentScreen");
        registry->Class<BaseScreen>("BaseScreen").Implements<IConsentScreen>();
        registry->Class<PlainScreen>("PlainScreen").Base<BaseScreen>();
        registry->Class<FancyScreen>("FancyScreen").Base<BaseScreen>();
        registry->Class<FancierScreen>("FancierScreen").Base<FancyScreen>();
        registry->Class<ScreenComponent>("ScreenComponent").Base<Behaviour>().Implements<IConsentScreen>();
    }
    // Turns type pointers into names, keeping their order, so a failed comparison prints something
    // readable.
    static std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
        std::vector<std::string> names;
        for (const auto* type : types) names.push_back(type->Name());
        return names;
    }
};

TEST_F(DiscoveryTest, DerivedClassesComeInRegistrationOrderWithTheChosenFilter) {
    using Options = AssemblyHelper::RetrievalOptions;
    struct Case {
        Options options;
        std::vector<std::string> expected;
    };
    // Without a filter the whole family is listed except the interface itself. Asking for types
    // without subclasses drops BaseScreen and FancyScreen, which others derive from. Leaving out
    // scene components drops only ScreenComponent and keeps the bases.
    const Case cases[] = {
        {Options::None, {"BaseScreen", "PlainScreen", "FancyScreen", "FancierScreen", "ScreenComponent"}},
        {Options::TypesWithNoSubClasses, {"PlainScreen", "FancierScreen", "ScreenComponent"}},
        {Options::NonSceneComponent, {"BaseScreen", "PlainScreen", "FancyScreen", "FancierScreen"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(AssemblyHelper::GetConcreteDerivedTypes<IConsentScreen>(c.options)), c.expected)
            << static_cast<int>(c.options);
    // Three types pass this filter, but ScreenComponent is skipped, which leaves PlainScreen and
    // FancierScreen.
    EXPECT_EQ(AssemblyHelper::CreateInstancesOf<IConsentScreen>(Options::TypesWithNoSubClasses).size(), 2u)
        << "scene components are never created this way";
    EXPECT_TRUE(AssemblyHelper::DoesClassExist("FancyScreen"));
    EXPECT_FALSE(AssemblyHelper::DoesClassExist("MissingScreen"));
    // A class doesn't count as its own subclass.
    EXPECT_FALSE(AssemblyHelper::IsSubclass(*registry->Find<BaseScreen>(), *registry->Find<BaseScreen>()));
}

}  // namespace
