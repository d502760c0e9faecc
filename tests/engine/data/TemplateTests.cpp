/*
 * Builds object trees with Instantiate, from templates and from a live object, and checks which
 * references are redirected into the new tree, when creation callbacks run and what is logged for
 * bad data. Templates come from fixture files through Resources or from JSON text through
 * Template::FromDocument, which takes the name that its messages will carry. Checks on the log
 * open a capture before the call that should write to it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace reflect_test {
namespace {

using engine::GameObject;
using engine::Instantiate;
using engine::LogLevel;
using engine::Resources;
using engine::Template;

using TemplateTest = ReflectTest;

// The object must have at least one child; nothing is checked here before the child is
// dereferenced.
GameObject& FirstChild(GameObject& object) {
    return object.GetTransform().GetChild(0)->Owner();
}

TEST_F(TemplateTest, EachInstanceIsAFreshTreeWhoseReferencesPointInsideIt) {
    auto enemy = Resources::Load<Template>("Prefabs/Enemy");
    ASSERT_NE(enemy, nullptr);
    GameObject* first = Instantiate(*enemy);
    // Two instances of one template, so a reference that leaked from one tree into the other, or
    // back into shared data, would show in the checks below.
    GameObject* second = Instantiate(*enemy);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    for (GameObject* root : {first, second}) {
        SCOPED_TRACE(root->InstanceId());
        GameObject& eye = FirstChild(*root);
        auto* health = root->GetComponent<Health>();
        auto* everything = root->GetComponent<Everything>();
        ASSERT_NE(everything, nullptr);
        EXPECT_EQ(root->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
        EXPECT_EQ(eye.Layer(), 3);
        EXPECT_EQ(everything->partner.Get(), &eye);
        EXPECT_EQ(everything->health.Get(), health);
        // The cast gives the address of the interface part of the Health, which can differ from
        // the address of the Health itself. Comparing through it is what makes both sides the same
        // type of pointer.
        EXPECT_EQ(everything->damageable.Get(), static_cast<IDamageable*>(health));
        ASSERT_EQ(everything->friends.size(), 2u);
        EXPECT_EQ(everything->friends[0].Get(), root);
        EXPECT_EQ(everything->friends[1].Get(), &eye);
        // References to assets are not redirected: both instances hold the very template that was
        // loaded at the top.
        EXPECT_EQ(everything->prefab, enemy);
    }
    EXPECT_NE(&FirstChild(*first), &FirstChild(*second));

    // Both start at 30. Invoking the first one's hook heals its own Health to 31 and leaves the
    // second at 30, so hook targets are redirected per instance just as fields are.
    first->GetComponent<Everything>()->onPoke.Invoke();
    EXPECT_FLOAT_EQ(first->GetComponent<Health>()->hitPoints, 31.0f);
    EXPECT_FLOAT_EQ(second->GetComponent<Health>()->hitPoints, 30.0f);
}

TEST_F(TemplateTest, OnCreateRunsInsideInstantiateOnlyWhenTheRootEndsUpActive) {
    auto* health = Instantiate<Health>(Resources::Load<Template>("Prefabs/Enemy"));
    ASSERT_NE(health, nullptr);
    // No frame has run yet, so the creation call must have happened inside Instantiate. Starting
    // is a separate step that waits for the frame below.
    EXPECT_EQ(health->createdCalls, 1);
    EXPECT_FALSE(health->HasStarted());
    Frames(1);
    EXPECT_TRUE(health->HasStarted());

    GameObject* sleeper = Instantiate(Resources::Load<Template>("Prefabs/Sleeper"));
    ASSERT_NE(sleeper, nullptr);
    // The root of this template is inactive, so the callback is held back until SetActive and then
    // runs once.
    EXPECT_EQ(sleeper->GetComponent<Health>()->createdCalls, 0);
    sleeper->SetActive(true);
    EXPECT_EQ(sleeper->GetComponent<Health>()->createdCalls, 1);

    GameObject* shelf = GameObject::Create("Shelf");
    // The parent is switched off first. The same template gave one creation call above; under an
    // inactive parent it gives none, so activity is judged over the whole chain of parents and not
    // from the root's own flag.
    shelf->SetActive(false);
    auto* stored = Instantiate<Health>(Resources::Load<Template>("Prefabs/Enemy"), &shelf->GetTransform());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetGameObject().GetTransform().Parent(), &shelf->GetTransform());
    EXPECT_EQ(stored->createdCalls, 0);
}

TEST_F(TemplateTest, TemplateProblemsAreReportedWithTheFilesOwnPaths) {
    engine::LogCapture capture;
    auto enemy = Resources::Load<Template>("Prefabs/Enemy");
    // The typed form looks for the component on the root and gives null when it is not there, with
    // an error that names the template's file.
    EXPECT_EQ(Instantiate<Label>(enemy), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "fixtures/Prefabs/Enemy.json: the root object 'Enemy' has no Label"));

    // A file with two roots is already refused on loading, so there is no template to instantiate.
    EXPECT_EQ(Resources::Load<Template>("Prefabs/TwoRoots"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "fixtures/Prefabs/TwoRoots.json: expected a template"));

    // The template that contains itself is cut off at the nesting limit and reported, and the call
    // still returns an object instead of recursing without end.
    EXPECT_NE(Instantiate(Resources::Load<Template>("Prefabs/Loop")), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "children[0].template: templates nest more than 16 deep here; "
                                 "does 'Prefabs/Loop' contain itself?"));

    auto inline_ = Template::FromDocument(
        engine::Json::parse(R"({"objects": [{"components": [{"type": "Health", "hitPoints": "full"}]}]})"),
        "inline.json");
    ASSERT_NE(inline_, nullptr);
    // A bad field value is logged but does not stop the instance from being made.
    EXPECT_NE(Instantiate(*inline_), nullptr);
    EXPECT_TRUE(capture.Contains(
        LogLevel::Error,
        R"(inline.json: objects[0].components[0].hitPoints: expected a number, got "full")"));
}

TEST_F(TemplateTest, EveryInstanceReportsTheSameProblemsAtTheSamePaths) {
    // Pairs the JSON of a template with the level and the text of the message that each instance
    // of it should log.
    struct Case {
        const char* tree;
        LogLevel level;
        const char* message;
    };
    // These trees use the single "root" form, so the reported paths begin with root and not with
    // objects[0]. In the second case id 1 is the object itself where a Health is wanted; in the
    // third, id 9 belongs to nothing.
    const Case cases[] = {
        {R"({"root": {"components": [{"type": "Health", "hitPoints": "full"}]}})", LogLevel::Error,
         R"(case.json: root.components[0].hitPoints: expected a number, got "full")"},
        {R"({"root": {"id": 1, "components": [{"type": "Everything", "health": 1}]}})", LogLevel::Error,
         "case.json: root.components[0].health: expected the id of a Health; id 1 is the object"},
        {R"({"root": {"components": [{"type": "Everything", "onPoke": [{"target": 9, "operation": "Heal"}]}]}})",
         LogLevel::Error, "case.json: root.components[0].onPoke[0].target: expected the id of an object"},
        {R"({"root": {"children": [{"colour": 1}]}})", LogLevel::Warning,
         "case.json: root.children[0].colour: an object has no member 'colour'"},
        {R"({"root": {"components": [{"type": "Health", "mana": 1}]}})", LogLevel::Warning,
         "case.json: root.components[0].mana: Health has no field named 'mana'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        auto tree = Template::FromDocument(engine::Json::parse(c.tree), "case.json");
        ASSERT_NE(tree, nullptr);
        // Opened after the template is made, so that only messages from the two instantiations are
        // counted.
        engine::LogCapture capture;
        ASSERT_NE(Instantiate(*tree), nullptr);
        ASSERT_NE(Instantiate(*tree), nullptr);
        std::size_t seen = 0;
        // A match adds 1 and anything else 0. The text is searched for inside the message because
        // some expectations hold only part of it. Two instances must give exactly 2: a problem
        // reported just for the first would give 1.
        for (const auto& message : capture.Messages(c.level))
            seen += message.find(c.message) != std::string::npos;
        EXPECT_EQ(seen, 2u);
    }
}

// A component class that was never registered: a copy cannot carry it.
class Unregistered : public engine::Component {};

TEST_F(TemplateTest, ACopyOfALiveTreeRemapsReferencesInsideItAndKeepsThoseOutside) {
    // Not part of the tree that is copied, so references to this object and its label must survive
    // the copy unchanged.
    GameObject* outside = GameObject::Create("Outside");
    auto* outsideLabel = outside->AddComponent<Label>();
    GameObject* original = GameObject::Create("Original");
    GameObject* child = GameObject::Create("Child", &original->GetTransform());
    child->SetLayer(5);
    original->GetTransform().SetLocalPosition({4, 5, 6});
    auto* health = original->AddComponent<Health>();
    health->hitPoints = 3.0f;
    auto* everything = original->AddComponent<Everything>();
    // Has no registered class to be recreated from, so the copy drops it with a warning and
    // carries on.
    original->AddComponent<Unregistered>();
    everything->count = 9;
    everything->partner = child;
    everything->health = health;
    // One target outside the tree and one inside it in the same list, so each element has to be
    // decided separately.
    everything->friends = {engine::Ref<GameObject>(outside), engine::Ref<GameObject>(child)};
    auto madeInCode = std::make_shared<StoreData>();
    everything->settings = madeInCode;
    auto circle = std::make_shared<Circle>();
    circle->radius = 4.0f;
    everything->shape = circle;
    engine::HookCall heal;
    heal.target = engine::Ref<engine::Object>(health);
    heal.operation = "Heal";
    engine::HookCall mark;
    mark.target = engine::Ref<engine::Object>(outsideLabel);
    mark.operation = "SetText";
    // In this mode the call passes the constant stored with it, here "marked".
    mark.mode = engine::HookCall::ArgumentMode::Constant;
    mark.constant = engine::OperationArgument::FromString("marked");
    // A refused call would otherwise only show up at the end, as a hook that seems to do nothing.
    ASSERT_TRUE(everything->onPoke.AddCall(heal));
    ASSERT_TRUE(everything->onPoke.AddCall(mark));

    // Opened after the setup, so the check for no errors covers the copying alone.
    engine::LogCapture capture;
    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Unregistered on 'Original' is not a registered component class"));
    EXPECT_TRUE(capture.Messages(LogLevel::Error).empty());

    GameObject& copiedChild = FirstChild(*copy);
    auto* copiedHealth = copy->GetComponent<Health>();
    auto* copied = copy->GetComponent<Everything>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_NE(&copiedChild, child);
    EXPECT_EQ(copiedChild.Layer(), 5);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(copied->count, 9);
    EXPECT_EQ(copied->partner.Get(), &copiedChild);
    EXPECT_EQ(copied->health.Get(), copiedHealth);
    EXPECT_EQ(copied->friends[0].Get(), outside);
    EXPECT_EQ(copied->friends[1].Get(), &copiedChild);
    // Both fields are shared pointers, yet they are treated differently: the settings object is
    // shared with the original, while the shape is duplicated, with another address but the same
    // area.
    EXPECT_EQ(copied->settings, madeInCode);
    ASSERT_NE(copied->shape, nullptr);
    EXPECT_NE(copied->shape, everything->shape);
    EXPECT_EQ(copied->shape->Area(), circle->Area());
    EXPECT_FLOAT_EQ(copiedHealth->hitPoints, 3.0f);
    EXPECT_EQ(copiedHealth->createdCalls, 1);

    copied->onPoke.Invoke();
    // The copy's Health goes from 3 to 4 and the original stays at 3, so the heal call was
    // redirected. The outside label receives its text because that target was kept.
    EXPECT_FLOAT_EQ(copiedHealth->hitPoints, 4.0f);
    EXPECT_FLOAT_EQ(health->hitPoints, 3.0f);
    EXPECT_EQ(outsideLabel->text, "marked");
}

}  // namespace
}  // namespace reflect_test
