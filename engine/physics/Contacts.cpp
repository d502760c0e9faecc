// The contacts of one world after a step: which pairs of colliders touch now, compared with the last
// step, delivered as enter, stay and exit calls to the components on both sides.
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The range test comes before the cast, since a negative index turned into size_t would become a
// huge one. With two contacts, 0 and 1 find theirs, while -1 and 2 give the default contact.
ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= ContactCount()) return {};
    return contacts[static_cast<std::size_t>(index)];
}

namespace detail {

// The contact calls are the components' own; only the world's delivery reaches them.
struct ContactCalls {
    // The values index the names arrays in Collide and Trigger, so a change of order here has to
    // be made there too.
    enum Phase { Enter, Stay, Exit };

    static void Collide(Component& component, Phase phase, const Collision& collision) {
        static const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
        Engine::Guard(component, names[phase], [&] {
            if (phase == Enter) component.OnCollisionEnter(collision);
            if (phase == Stay) component.OnCollisionStay(collision);
            if (phase == Exit) component.OnCollisionExit(collision);
        });
    }

    static void Trigger(Component& component, Phase phase, Collider& other) {
        static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        Engine::Guard(component, names[phase], [&] {
            if (phase == Enter) component.OnTriggerEnter(other);
            if (phase == Stay) component.OnTriggerStay(other);
            if (phase == Exit) component.OnTriggerExit(other);
        });
    }
};

namespace {

// Manifold points closer than this count as touching: the solver keeps resting shapes about this
// near, and a trigger reports what reaches its surface. World units.
constexpr float kTouching = 0.01f;

// A shape crossing from one triangle of a mesh to the next loses its contact for a few steps (the
// library's contacts are per triangle, and the solver lifts it over the shared edge); a pair with a mesh
// that is missing for at most this many fixed steps (0.12 s at 50 steps a second) is still one touch, not an
// exit and a new enter.
constexpr int kMeshGraceSteps = 6;

bool IsMesh(const Collider& collider) {
    const btCollisionShape* shape = ColliderAccess::Native(collider).built.shape.get();
    return shape && shape->isConcave();
}

// Waits in a list while earlier events run component code, so it holds handles that Deliver
// resolves again instead of pointers that may have died by then.
struct Event {
    ContactCalls::Phase phase;
    bool trigger;
    Ref<Collider> a;
    Ref<Collider> b;
    std::vector<ContactPoint> points;  // as a sees them
    glm::vec3 relative{0.0f};          // b's velocity less a's
};

// Velocity of the material point of a body at a world position: linear plus angular cross arm. A
// spin of (0, 0, 2) at an arm of (1, 0, 0) adds (0, 2, 0). Without a body the collider is static
// and the result is zero.
glm::vec3 VelocityAt(const NativeTag* tag, const glm::vec3& point) {
    if (!tag || !tag->body) return glm::vec3(0.0f);
    const BodyNative& state = *tag->body;
    const btRigidBody& body = *state.body;
    const glm::vec3 arm = point - FromBt(body.getCenterOfMassPosition());
    // A kinematic body's velocity is the step's own motion; a dynamic one's as it went in.
    if (state.kinematic) return FromBt(body.getVelocityInLocalPoint(ToBt(arm)));
    return state.linearBefore + glm::cross(state.angularBefore, arm);
}

// Points into the body's own native state, so it is good only while the body lives; Run uses it
// before any component is called.
const NativeTag* BodyTagOf(const Collider& collider) {
    Rigidbody* body = collider.AttachedRigidbody();
    return body ? &BodyAccess::Native(*body).tag : nullptr;
}

// Still one to tell: enabled on an active object that is not being destroyed, as is its body's object.
bool Deliverable(const Collider* collider) {
    // The null test covers handles whose collider is already gone and must stay first, as the rest
    // reads through the pointer.
    if (!collider || !collider->IsActiveAndEnabled() || collider->IsPendingDestroy() || !collider->World())
        return false;
    if (collider->GetGameObject().IsPendingDestroy()) return false;
    const Rigidbody* body = collider->AttachedRigidbody();
    return !body || !body->GetGameObject().IsPendingDestroy();
}

// The objects that hear about a collider's contacts: its own, and its body's when that is another.
// Held bare: objects and components are freed only between frame stages, never during a step's sweep,
// and a destroyed one shows as pending destroy until then, so the checks below need no handles (whose
// shared counts were most of the sweep's own time).
struct ReceiverObjects {
    std::array<GameObject*, 2> objects{};
    std::size_t count = 0;
};

ReceiverObjects Receivers(const Collider& collider) {
    ReceiverObjects receivers;
    receivers.objects[receivers.count++] = &collider.GetGameObject();
    if (const Rigidbody* body = collider.AttachedRigidbody();
        body && &body->GetGameObject() != &collider.GetGameObject())
        receivers.objects[receivers.count++] = &body->GetGameObject();
    return receivers;
}

// The components of an object as they are when a call goes out; a call may add components, and only
// the ones there now are told. Most objects have a handful, kept without allocating.
class ListenerList {
public:
    explicit ListenerList(const GameObject& object) {
        const auto& components = object.Components();
        count = components.size();
        if (count > inlined.size()) spilled.resize(count);
        Component** into = count > inlined.size() ? spilled.data() : inlined.data();
        for (std::size_t i = 0; i < count; ++i) into[i] = components[i].get();
    }
    Component* const* begin() const { return count > inlined.size() ? spilled.data() : inlined.data(); }
    Component* const* end() const { return begin() + count; }

private:
    std::array<Component*, 16> inlined{};
    std::vector<Component*> spilled;
    std::size_t count = 0;
};

template <class F>
void TellComponents(const ReceiverObjects& receivers, F&& call) {
    for (std::size_t r = 0; r < receivers.count; ++r) {
        GameObject* object = receivers.objects[r];
        if (object->IsPendingDestroy() || !object->ActiveInHierarchy()) continue;
        const ListenerList listeners(*object);
        for (Component* component : listeners) {
            if (!component->IsActiveAndEnabled() || component->IsPendingDestroy()) continue;
            if (object->IsPendingDestroy()) return;
            call(*component);
        }
    }
}

Collision RecordFor(const Collider& self, Collider& other, const std::vector<ContactPoint>& points,
                    const glm::vec3& relative) {
    Collision record;
    record.collider = &other;
    record.gameObject = &other.GetGameObject();
    record.rigidbody = other.AttachedRigidbody();
    record.contacts = points;
    record.relativeVelocity = relative;
    (void)self;
    return record;
}

}  // namespace

struct ContactSweep {
    static void Run(PhysicsWorld& world) {
        using Key = PhysicsWorld::PairKey;
        struct Gathered {
            Collider* a;
            Collider* b;
            std::vector<ContactPoint> points;
            glm::vec3 relative{0.0f};
        };
        std::map<Key, Gathered> current;

        btCollisionDispatcher& dispatcher = world.native->dispatcher;
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const btCollisionObject* object0 = manifold->getBody0();
            const btCollisionObject* object1 = manifold->getBody1();
            const NativeTag* tag0 = TagOf(object0);
            const NativeTag* tag1 = TagOf(object1);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() >= kTouching) continue;
                Collider* c0 = ColliderOf(object0, point.m_index0);
                Collider* c1 = ColliderOf(object1, point.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                const bool trigger = c0->isTrigger || c1->isTrigger;
                // The shapes of a body meet the other's by the body's layer; each pair of colliders
                // still answers to the matrix by its own.
                if (Physics::GetIgnoreLayerCollision(c0->GetGameObject().Layer(),
                                                     c1->GetGameObject().Layer()))
                    continue;
                const BodyNative* body0 = tag0 ? tag0->body : nullptr;
                const BodyNative* body1 = tag1 ? tag1->body : nullptr;
                if (body0 && body0 == body1) continue;
                if (trigger ? !body0 && !body1
                            : !(body0 && body0->tag.dynamic) && !(body1 && body1->tag.dynamic))
                    continue;

                const bool firstIs0 = c0->InstanceId() < c1->InstanceId();
                Key key{firstIs0 ? c0->InstanceId() : c1->InstanceId(),
                        firstIs0 ? c1->InstanceId() : c0->InstanceId(), trigger};
                auto [it, added] =
                    current.try_emplace(key, Gathered{firstIs0 ? c0 : c1, firstIs0 ? c1 : c0, {}, {}});
                if (trigger) continue;
                const glm::vec3 onA = FromBt(point.getPositionWorldOnA());
                const glm::vec3 onB = FromBt(point.getPositionWorldOnB());
                // The native normal points from object 1 into object 0.
                const glm::vec3 normal = FromBt(point.m_normalWorldOnB);
                ContactPoint contact;
                contact.point = (onA + onB) * 0.5f;
                contact.normal = firstIs0 ? normal : -normal;
                contact.separation = point.getDistance();
                contact.thisCollider = it->second.a;
                contact.otherCollider = it->second.b;
                it->second.points.push_back(contact);
                (void)added;
            }
        }

        std::vector<Event> events;
        for (auto& [key, gathered] : current) {
            auto& points = gathered.points;
            std::stable_sort(points.begin(), points.end(), [](const ContactPoint& x, const ContactPoint& y) {
                return x.separation < y.separation;
            });
            Event event{world.touching.contains(key) ? ContactCalls::Stay : ContactCalls::Enter,
                        key.trigger,
                        gathered.a,
                        gathered.b,
                        std::move(points),
                        {}};
            const glm::vec3 at = event.points.empty() ? glm::vec3(0.0f) : event.points.front().point;
            const NativeTag* bodyA = BodyTagOf(*gathered.a);
            const NativeTag* bodyB = BodyTagOf(*gathered.b);
            event.relative =
                event.points.empty() ? glm::vec3(0.0f) : VelocityAt(bodyB, at) - VelocityAt(bodyA, at);
            events.push_back(std::move(event));
        }
        std::vector<std::pair<Key, PhysicsWorld::PairColliders>> carried;
        GatherExits(world, [&](const Key& key) { return current.contains(key); }, events, carried);

        // What touches now is settled before anyone is told, so calls that disable or destroy colliders
        // find their pairs here to forget.
        world.touching.clear();
        for (auto& [key, gathered] : current)
            world.touching.emplace(key, PhysicsWorld::PairColliders{gathered.a, gathered.b, 0});
        for (auto& [key, pair] : carried) world.touching.emplace(key, std::move(pair));

        for (const Event& event : events) Deliver(event);
    }

    // The exits of the pairs touching before and not now; a pair with a mesh still within its grace
    // goes to carried instead, one more step missing.
    template <class IsCurrent>
    static void GatherExits(
        const PhysicsWorld& world, IsCurrent&& isCurrent, std::vector<Event>& events,
        std::vector<std::pair<PhysicsWorld::PairKey, PhysicsWorld::PairColliders>>& carried) {
        for (const auto& [key, pair] : world.touching) {
            if (isCurrent(key)) continue;
            Collider* a = pair.a.Get();
            Collider* b = pair.b.Get();
            if (!a || !b) continue;
            if (pair.missed < kMeshGraceSteps && (IsMesh(*a) || IsMesh(*b))) {
                carried.emplace_back(key, PhysicsWorld::PairColliders{pair.a, pair.b, pair.missed + 1});
                continue;
            }
            Event event{ContactCalls::Exit, key.trigger, pair.a, pair.b, {}, {}};
            const Rigidbody* bodyA = a->AttachedRigidbody();
            const Rigidbody* bodyB = b->AttachedRigidbody();
            event.relative =
                (bodyB ? bodyB->Velocity() : glm::vec3(0.0f)) - (bodyA ? bodyA->Velocity() : glm::vec3(0.0f));
            events.push_back(std::move(event));
        }
    }

    // Tells a's side, then b's. The handles are resolved and tested again in between, because a's
    // listeners may have destroyed or disabled either collider; b's side then hears nothing.
    static void Deliver(const Event& event) {
        Collider* a = event.a.Get();
        Collider* b = event.b.Get();
        if (!Deliverable(a) || !Deliverable(b)) return;
        TellSide(event, *a, *b, event.points, event.relative);
        a = event.a.Get();
        b = event.b.Get();
        if (!Deliverable(a) || !Deliverable(b)) return;
        // The same contacts as b sees them: the normal (0, 1, 0) becomes (0, -1, 0) and the
        // colliders trade places, while position and separation hold for both sides.
        std::vector<ContactPoint> mirrored = event.points;
        for (auto& point : mirrored) {
            point.normal = -point.normal;
            std::swap(point.thisCollider, point.otherCollider);
        }
        TellSide(event, *b, *a, mirrored, -event.relative);
    }

    static void TellSide(const Event& event, Collider& self, Collider& other,
                         const std::vector<ContactPoint>& points, const glm::vec3& relative) {
        const ReceiverObjects receivers = Receivers(self);
        if (event.trigger) {
            TellComponents(receivers, [&](Component& component) {
                if (Deliverable(&other)) ContactCalls::Trigger(component, event.phase, other);
            });
            return;
        }
        const Collision record = RecordFor(self, other, points, relative);
        TellComponents(receivers, [&](Component& component) {
            if (Deliverable(&other)) ContactCalls::Collide(component, event.phase, record);
        });
    }
};

}  // namespace detail

// Component code runs inside this call, so colliders and bodies may be disabled or marked for
// destruction by the time it returns.
void PhysicsWorld::DeliverContacts() {
    detail::ContactSweep::Run(*this);
}

}  // namespace engine
