#!/usr/bin/env python3
"""Writes resources/Scenes/Island.json: where the generators, the player, the pickaxe, the HUD and the
board panel sit, and how their hooks are wired. The ground, sea and dressing are built by IslandTerrain
when the scene loads, from the hills and paths given here."""
import argparse
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "resources", "Scenes", "Island.json")


def bench_arguments():
    """--scale N writes a bench island with N copies of the generators, hills, paths and dressing laid
    out in a grid of tiles on one island grown to hold them, at the ground's own cell size; --out says
    where. Without them the shipped island is written, as ever."""
    parser = argparse.ArgumentParser(description="Writes the island scene, or a bench island scaled up.")
    parser.add_argument("--scale", type=int, default=1, help="copies of the island's contents (default 1)")
    parser.add_argument("--out", help="the scene file to write (default resources/Scenes/Island.json)")
    arguments = parser.parse_args()
    if arguments.scale < 1:
        parser.error("--scale takes a whole number from 1")
    return arguments.scale, arguments.out or OUT


SCALE, OUT = bench_arguments()
TILE = 36.0  # metres between the copies' centres: the shipped island's generators lie within 16 of its own
TILE_COLUMNS = math.ceil(math.sqrt(SCALE))


def tile_offsets():
    """Where each copy's centre lies: a single one at the origin, else a grid centred on it."""
    if SCALE == 1:
        return [(0.0, 0.0)]
    rows = math.ceil(SCALE / TILE_COLUMNS)
    return [((t % TILE_COLUMNS - (TILE_COLUMNS - 1) / 2) * TILE, (t // TILE_COLUMNS - (rows - 1) / 2) * TILE)
            for t in range(SCALE)]


def tiled_points(points):
    """Points (x, z, ...) copied to every tile, each copy a run of its own after a break (None)."""
    if SCALE == 1:
        return points
    tiled = []
    for dx, dz in tile_offsets():
        if tiled:
            tiled.append(None)
        tiled += [p if p is None else [p[0] + dx, p[1] + dz, *p[2:]] for p in points]
    return tiled


def tiled_generators(kinds):
    """Every generator's spot copied to every tile."""
    return [(kind, [(x + dx, z + dz) for dx, dz in tile_offsets() for x, z in spots]) for kind, spots in kinds]


def scaled_terrain(terrain):
    """The island grown to hold every tile inside its coast, the ground's cells kept at their size, and
    as much dressing for each tile as the shipped island has."""
    if SCALE == 1:
        return
    reach = max(math.hypot(dx, dz) for dx, dz in tile_offsets()) + 22.0
    cell = terrain["size"] / terrain["resolution"]
    terrain["radius"] = reach
    terrain["size"] = 2.0 * reach + 26.0
    terrain["resolution"] = int(round(terrain["size"] / cell))
    terrain["treeCount"] *= SCALE
    terrain["rockCount"] *= SCALE

# Layers (0..31): what touches what is set by LayerCollisionSetup below.
GENERATOR, FLOOR, ITEM, PLAYER, TOOL, AREA, COLLECTOR, PICKUP = 9, 10, 11, 12, 13, 14, 15, 16
# What stops a walker besides the generators (dressing, the shore wall), and an item's own body, which
# the collector must not take: only the item's proximity trigger, switched on after the pick-up delay.
OBSTACLE, ITEM_BODY = 17, 18

# The camp's enemies, struck by the player's swings and sensed by its area of influence.
ENEMY = 19
# The gates of the fenced parts of the island: they stop a walker like a trunk, but the navigation mesh
# keeps the way through them, for the day they open.
GATE = 20

# Components whose engine pieces are not in this build yet are left out, with every hook aimed at them.
PENDING = set(a for a in os.environ.get("ISLAND_PENDING", "").split(",") if a)

next_id = [1]
omitted = set()


def nid():
    next_id[0] += 1
    return next_id[0]


def comp(kind, **fields):
    c = {"type": kind, "id": nid()}
    c.update(fields)
    if kind in PENDING:
        omitted.add(c["id"])
    return c


def obj(name, components=(), children=(), **extra):
    o = {"id": nid(), "name": name}
    o.update(extra)
    cs = [c for c in components if c["type"] not in PENDING]
    if cs:
        o["components"] = cs
    if children:
        o["children"] = list(children)
    return o


def call(target, operation, argument=None):
    c = {"target": target["id"] if isinstance(target, dict) else target, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def rng(low, high):
    return {"min": low, "max": high}


def crange(color):
    return {"min": color, "max": color}


def mesh(kind, material, **extra):
    return comp("MeshRenderer", mesh="Meshes/" + kind, material=material, **extra)


def prim(name, kind, material, position, scale, rotation=None, **extra):
    o = obj(name, [mesh(kind, material)], position=position, scale=scale, **extra)
    if rotation is not None:
        o["rotation"] = {"euler": rotation}
    return o


def strip(value):
    """Drops hook calls aimed at omitted components."""
    if isinstance(value, dict):
        return {k: strip(v) for k, v in value.items()}
    if isinstance(value, list):
        return [strip(v) for v in value
                if not (isinstance(v, dict) and "operation" in v and (v.get("target") is None or v.get("target") in omitted))]
    return value


M = "Prefabs/Items/Materials/"
I = "Prefabs/Island/Materials/"

# ---- What can be harvested reads at a glance ----
# Where the pips of what a generator has left float (world units over its foot), and how far out its
# ring reaches beyond its solid shape.
pip_height = {"Tree": 3.3, "StoneDeposit": 1.6, "IronDeposit": 1.6, "GoldDeposit": 1.6, "RedBerryBush": 1.4,
              "BonePile": 1.1}
RING_MARGIN = 0.25


def harvest_marker(kind, shape_radius):
    """A golden ring on the ground round every harvestable generator, which no dressing has."""
    width = 2 * (shape_radius + RING_MARGIN)
    return prim("HarvestRing", "Cylinder", I + "HarvestRing", [0, 0.03, 0], [width, 0.01, width])


def health_display(generator, kind):
    return comp("GeneratorHealthDisplay", generator=generator["id"], height=pip_height[kind])


def leftover_parts(kind):
    """What a spent generator leaves: a stump, or flat dark rubble that no collectable item looks like."""
    rubble = I + "Rubble"
    if kind == "Tree":
        return [prim("Stump", "Cylinder", M + "Bark", [0, 0.18, 0], [0.42, 0.18, 0.42]),
                prim("Rings", "Cylinder", M + "LightWood", [0, 0.365, 0], [0.36, 0.01, 0.36])]
    if kind in ("StoneDeposit", "IronDeposit", "GoldDeposit"):
        return [prim("Rubble", "Cylinder", rubble, [0.15, 0.015, 0.05], [1.3, 0.015, 1.1], rotation=[0, 25, 0]),
                prim("Rubble", "Cylinder", rubble, [-0.35, 0.02, -0.2], [0.6, 0.02, 0.5])]
    if kind == "RedBerryBush":
        return [prim("Twigs", "Cylinder", rubble, [0, 0.015, 0], [1.1, 0.015, 1.0])]
    return [prim("Dust", "Cylinder", rubble, [0, 0.015, 0], [1.0, 0.015, 0.9])]


# ---- Rocky hills and paths (world x, z) ----
# Each hill stands alone, so the copies need no breaks between them (a path's runs do).
hills = [h for h in tiled_points([[15.0, 7.0, 6.5], [-13.0, 13.0, 5.5], [6.0, -16.5, 5.0]]) if h is not None]
paths = [[0, -2], [-6, 5], [-11, 4], None, [0, -2], [7, 1], [10, -4], None, [0, -2], [-2, -9], [-8, -12], None,
         [0, -2], [3, 9], [1, 14]]
paths = tiled_points(paths)
path_points = []
for p in paths:
    path_points.append([-1e9, -1e9] if p is None else [float(p[0]), float(p[1])])

# ---- Generators: at least three of each kind, with their spawn markers ----
generators = [
    ("Tree", [(-5.0, 7.5), (-8.0, 9.0), (-10.5, 6.5), (-7.5, 2.0), (-3.5, 3.2), (2.0, 12.0)]),
    ("StoneDeposit", [(8.5, 3.0), (10.0, 0.5), (6.5, -1.2)]),
    ("IronDeposit", [(10.5, -6.0), (12.5, -3.0), (8.0, -8.5)]),
    ("GoldDeposit", [(2.5, -11.5), (-1.0, -13.5), (5.0, -9.5)]),
    ("RedBerryBush", [(-4.0, -7.5), (-6.5, -9.0), (-2.0, -5.5)]),
    ("BonePile", [(-9.5, -12.0), (-11.0, -8.5), (-12.5, -4.0)]),
]
generators = tiled_generators(generators)
generator_shapes = {
    "Tree": ("CapsuleCollider", {"radius": 0.45, "height": 3.0, "center": [0, 1.5, 0]}),
    "StoneDeposit": ("SphereCollider", {"radius": 0.8, "center": [0, 0.45, 0]}),
    "IronDeposit": ("SphereCollider", {"radius": 0.8, "center": [0, 0.45, 0]}),
    "GoldDeposit": ("SphereCollider", {"radius": 0.8, "center": [0, 0.45, 0]}),
    "RedBerryBush": ("SphereCollider", {"radius": 0.7, "center": [0, 0.45, 0]}),
    "BonePile": ("SphereCollider", {"radius": 0.6, "center": [0, 0.2, 0]}),
}
strike_sound = {"Tree": "Chop", "RedBerryBush": "Pick", "BonePile": "Pick"}
# Seconds from a generator's last blow until it stands again, counted also while the game is closed.
REGROW_SECONDS = 60.0
def make_generator(kind, name, x, z, index):
    """A generator of this kind at (x, z): its look, body, effects, pips, ring and what it leaves when spent.
    The name is also its regrowth timer's key, so it is unique on the island."""
    shape, fields = generator_shapes[kind]
    hit = comp("ParticleSystem", playOnAwake=False, looping=False, duration=0.3, startLifetime=rng(0.3, 0.6),
               startSpeed=rng(2.0, 4.0), startSize=rng(0.08, 0.16), gravityModifier=1.2,
               startColor=crange("#FFFFFF" if kind != "Tree" else "#C8A26A"),
               bursts=[{"time": 0, "count": 12}], shape={"type": "Hemisphere", "radius": 0.3},
               maxParticles=64)
    burst = comp("ParticleSystem", playOnAwake=False, looping=False, duration=0.5, startLifetime=rng(0.5, 1.0),
                 startSpeed=rng(3.0, 6.0), startSize=rng(0.15, 0.3), gravityModifier=0.8, startColor=crange("#FFE9A8"),
                 bursts=[{"time": 0, "count": 30}], shape={"type": "Sphere", "radius": 0.5},
                 maxParticles=64)
    hit_object = obj("HitEffect", [hit], position=[0, 1.0, -0.4])
    burst_object = obj("BurstEffect", [burst], position=[0, 0.8, 0])
    marker = obj("SpawnMarker", position=[0, 1.2, 0])
    leftover = obj("Leftover", [], leftover_parts(kind), active=False)
    sound = strike_sound.get(kind, "Mine")
    generator = comp("RegrowingGenerator", generatorType=kind, safeSpawnMarker=marker["id"],
                     regrowKey=f"Regrow.{name}", regrowSeconds=REGROW_SECONDS,
                     receivedDamageEvent=[call(hit, "Play"), call("AUDIO", "PlayAt", {"string": sound})],
                     depletedEvent=[call(hit, "Play"), call(burst, "Play"),
                                    call("AUDIO", "PlayAt", {"string": "Burst"})])
    spent = comp("GeneratorDepletedLook", leftover=leftover["id"])
    ring = harvest_marker(kind, fields["radius"])
    g = obj(name, [generator, comp(shape, **fields), spent, health_display(generator, kind)],
            [marker, hit_object, burst_object, leftover, ring],
            position=[x, 0.0, z], rotation={"euler": [0, (index * 67) % 360, 0]}, layer=GENERATOR)
    # The ring goes with what is left when the generator is spent.
    spent["hideWhenSpent"] = ring["id"]
    spent["generator"] = generator["id"]
    generator["startedSpentEvent"] = [call(spent, "ShowSpent")]
    generator["regrownEvent"] = [call(spent, "Regrow"), call("AUDIO", "PlayAt", {"string": "Pop"})]
    return g


def generator_kind(g):
    return next(c for c in g["components"] if c["type"] == "RegrowingGenerator")["generatorType"]


generator_objects = [make_generator(kind, f"{kind} {index + 1}", x, z, index)
                     for kind, spots in generators for index, (x, z) in enumerate(spots)]

# ---- The player ----
player_components = {}
# From the character's centre: where every swing's hit volume reaches (its front face), and the
# area of influence, which picks targets no further out so a picked target is always struck.
SWING_REACH = 1.5
AREA_RADIUS = 1.45


def walking_components(player_controller, attack):
    """The character walks as a capsule that trunks, rocks and the shore stop, and steps in to strike."""
    motor = comp("CharacterMotor", radius=0.35, stepOffset=0.3, skinWidth=0.03,
                 blockingLayers=(1 << GENERATOR) | (1 << OBSTACLE))
    player_controller["motor"] = motor["id"]
    approach = comp("StrikeApproach", attackController=attack["id"], motor=motor["id"],
                    player=player_controller["id"], reach=SWING_REACH - 0.35, speed=2.5)
    return [motor, approach]


def tool_model(tool):
    if tool == "Axe":
        return [prim("Handle", "Cylinder", M + "LightWood", [0, 0.35, 0], [0.06, 0.38, 0.06]),
                prim("Head", "Box", M + "Iron", [0.1, 0.66, 0], [0.22, 0.14, 0.04])]
    if tool == "Pickaxe":
        return [prim("Handle", "Cylinder", M + "LightWood", [0, 0.35, 0], [0.06, 0.38, 0.06]),
                prim("Head", "Box", M + "Iron", [0, 0.7, 0], [0.5, 0.07, 0.07], rotation=[0, 0, 8])]
    if tool == "Sword":
        return [prim("Grip", "Cylinder", M + "Cloth", [0, 0.08, 0], [0.05, 0.1, 0.05]),
                prim("Guard", "Box", M + "Gold", [0, 0.2, 0], [0.24, 0.04, 0.06]),
                prim("Blade", "Box", M + "Glass", [0, 0.58, 0], [0.08, 0.72, 0.02])]
    return [prim("Glove", "Sphere", I + "Skin", [0, 0.02, 0], [0.16, 0.16, 0.16])]


tool_objects = []
tool_components = {}
for tool in ["Axe", "Pickaxe", "Sword", "Hands"]:
    strike = comp("CollisionBroadcaster", layerMask=1 << GENERATOR)
    hit_shape = comp("BoxCollider", isTrigger=True, size=[1.1, 1.6, 1.3])
    hit_object = obj("Hit", [hit_shape, comp("Rigidbody", isKinematic=True, useGravity=False), strike],
                     position=[0, 0.9, 0.85], layer=TOOL, active=False)
    scaler = comp("ScaleByValue", fullScale=[1, 1, 1])
    transition = comp("TransitionAnimationCurve", StartSyncState="Out", transitionSpeed=6.0,
                      valueUpdatedEvent=[call(scaler, "SetScale", "dynamic")])
    physical = comp("ToolPhysical", ToolType=tool, backswingTime=0.22, colliderObject=hit_object["id"],
                    equipTransition=transition["id"])
    strike["triggerEnterEvent"] = [call(physical, "OnToolTriggerEnter", "dynamic")]
    model = obj("Model", [scaler, transition], tool_model(tool))
    # The hit volume hangs off the tool holder in front of the character, so it moves with the heading,
    # not with the swinging arm.
    tool_objects.append(obj(tool, [physical], [model]))
    tool_components[tool] = (physical, hit_object)

inventory = comp("PlayerToolsInventory", Tools=["Hands", "Axe"])
keeper = comp("FoundToolsKeeper", toolsInventory=inventory["id"])
actions = comp("PlayerActionController", animator="ANIMATOR",
               actionAnimationInfos=[{"Action": "Chop", "animatorTrigger": "Chop", "AnimatorStateName": "Chop"}])
tools_holder = obj("Tools", position=[0, 0, 0])
tools_controller = comp("PlayerToolsController", playerToolsParent=tools_holder["id"],
                        playerActionController=actions["id"])
presenter = comp("ToolHandPresenter", toolsController=tools_controller["id"])
calculator = comp("AttackDamageCalculator", toolsParent=tools_holder["id"])
attack = comp("PlayerAttackController", toolsInventory=inventory["id"], attackLayers=[{"m_LayerIndex": GENERATOR}])
collector = comp("PlayerCollectResourceItem", resourceItemLayer={"m_LayerIndex": ITEM})
animator = comp("Animator", controller="Animators/Player")
model_root = {"id": nid(), "name": "Model"}
heading = comp("HeadingController", turnSpeed=10.0, thisTransform=model_root["id"])
player_controller = comp("PlayerController", controlJoystick="JOYSTICK", playerAnimator=animator["id"],
                         characterRenderer="BODY", maxSpeed=4.5, baseMaxHealth=10,
                         onStartRun=[call(actions, "OnStartRun")], onEndRun=[call(actions, "OnEndRun")])
ground = comp("GroundFollower", floorLayer=FLOOR)

# Hooks of the attack loop.
attack["startAttackingWithToolEvent"] = [call(tools_controller, "EquipTool", "dynamic")]
attack["stopAttackEvent"] = [call(tools_controller, "UnequipTool"), call(heading, "Clear")]
attack["startAttackEvent"] = [call(heading, "OnTargetComponentReceived", "dynamic")]
tools_controller["equippedToolEvent"] = [call(presenter, "ShowEquipped", "dynamic")]
tools_controller["useToolEvent"] = [call(calculator, "OnStartAttack"), call("AUDIO", "PlayAt", {"string": "Swing"})]
calculator["destroyedAttackableComponentEvent"] = [call(attack, "OnAttackableComponentDestroyed")]
inventory["addedToolToInventoryEvent"] = [call(attack, "Refresh"), call("AUDIO", "PlayAt", {"string": "Pickup"})]

area_broadcaster = comp("CollisionBroadcaster", layerMask=1 << GENERATOR,
                        triggerEnterEvent=[call(attack, "OnDetectTriggerEnter", "dynamic")],
                        triggerExitEvent=[call(attack, "OnDetectTriggerExit", "dynamic")])
area = obj("AreaOfInfluence", [comp("SphereCollider", isTrigger=True, radius=AREA_RADIUS, center=[0, 0.8, 0]),
                               comp("Rigidbody", isKinematic=True, useGravity=False), area_broadcaster], layer=AREA)
collect_broadcaster = comp("CollisionBroadcaster", layerMask=1 << ITEM,
                           triggerEnterEvent=[call(collector, "OnPlayerTriggerEnter", "dynamic")])
collect = obj("Collector", [comp("SphereCollider", isTrigger=True, radius=1.0, center=[0, 0.5, 0]),
                            comp("Rigidbody", isKinematic=True, useGravity=False), collect_broadcaster],
              layer=COLLECTOR)

body = mesh("Capsule", I + "Shirt")
skin, pants, hair, eye = I + "Skin", I + "Pants", I + "Hair", I + "Eye"
right_arm = obj("RightArm", [], [
    prim("Sleeve", "Capsule", I + "Shirt", [0, -0.22, 0], [0.16, 0.24, 0.16]),
    prim("Hand", "Sphere", skin, [0, -0.48, 0], [0.13, 0.13, 0.13]),
    obj("Grip", [], [tools_holder], position=[0, -0.5, 0.02], rotation={"euler": [90, 0, 0]}),
], position=[0.3, 1.25, 0])
tools_holder["children"] = tool_objects
model_root.update({"children": [
    obj("Body", [body], position=[0, 1.0, 0], scale=[0.46, 0.42, 0.34]),
    obj("Head", [mesh("Sphere", skin)], [
        prim("Hair", "Sphere", hair, [0, 0.2, -0.06], [1.04, 0.7, 1.04]),
        prim("EyeL", "Sphere", eye, [-0.16, 0.06, 0.44], [0.1, 0.14, 0.06]),
        prim("EyeR", "Sphere", eye, [0.16, 0.06, 0.44], [0.1, 0.14, 0.06]),
    ], position=[0, 1.68, 0], scale=[0.44, 0.44, 0.44]),
    obj("LeftArm", [], [prim("Sleeve", "Capsule", I + "Shirt", [0, -0.22, 0], [0.16, 0.24, 0.16]),
                        prim("Hand", "Sphere", skin, [0, -0.48, 0], [0.13, 0.13, 0.13])], position=[-0.3, 1.25, 0]),
    right_arm,
    obj("LeftLeg", [], [prim("Leg", "Capsule", pants, [0, -0.28, 0], [0.18, 0.28, 0.18]),
                        prim("Shoe", "Box", I + "Shoe", [0, -0.56, 0.05], [0.18, 0.1, 0.26])], position=[-0.12, 0.62, 0]),
    obj("RightLeg", [], [prim("Leg", "Capsule", pants, [0, -0.28, 0], [0.18, 0.28, 0.18]),
                         prim("Shoe", "Box", I + "Shoe", [0, -0.56, 0.05], [0.18, 0.1, 0.26])], position=[0.12, 0.62, 0]),
    *[hit for _, hit in tool_components.values()],
]})
player_controller["characterRenderer"] = body["id"]
player = obj("Player", [comp("Rigidbody", isKinematic=True, useGravity=False),
                        comp("CapsuleCollider", radius=0.35, height=1.8, center=[0, 0.9, 0]),
                        player_controller, inventory, keeper, tools_controller, presenter, actions, animator,
                        heading, attack, calculator, collector, ground,
                        *walking_components(player_controller, attack)],
             [model_root, area, collect, obj("HealthBarAnchor", position=[0, 2.3, 0])],
             position=[0.0, 0.0, -2.0], layer=PLAYER, tag="Player")
heading["movementParent"] = player["id"]
player_controller["healthBarAnchor"] = player["children"][-1]["id"]

# ---- The pickaxe to find ----
pickup = comp("ToolPickup", tool="Pickaxe", playerLayer={"m_LayerIndex": PLAYER})
pickaxe = obj("Pickaxe Pickup", [pickup, comp("SphereCollider", isTrigger=True, radius=0.9, center=[0, 0.5, 0]),
                                 comp("Rotator", axis=[0, 1, 0], degreesPerSecond=60)],
              [obj("Model", [], tool_model("Pickaxe"), position=[0, 0.2, 0], rotation={"euler": [0, 0, 35]}),
               obj("Glow", [comp("ParticleSystem", looping=True, startLifetime=rng(0.8, 1.4), startSpeed=rng(0.3, 0.8),
                                 startSize=rng(0.06, 0.12), startColor=crange("#FFF3A0"), rateOverTime=12,
                                 shape={"type": "Sphere", "radius": 0.5}, maxParticles=40)],
                   position=[0, 0.5, 0])],
              position=[4.0, 0.0, 6.5], layer=PICKUP)

# ---- Items, their burst and their way to the board ----
items_parent = obj("ResourceItems")
spawner = comp("ResourceItemSpawnManager", resourceItemTemplate="Prefabs/Island/ResourceItem",
               spawnParent=items_parent["id"], spawnExplosionPower=6.0, spawnExplosionUpwardLift=1.5,
               torqueStrength=[1.0, 2.0, 0.5])
flight = comp("AnimateResourceItemToTransform", speed=1.4, heightOffset=3.0)
converter = comp("ResourceItemConverter")
collector["collectItemEvent"] = [call(converter, "ConvertItem", "dynamic"),
                                 call("AUDIO", "PlayAt", {"string": "Pop"})]
spawner["OnResourceItemCollected"] = [call(flight, "SetupAnimation", "dynamic")]
harvest = obj("Harvest", [spawner, flight, converter])

# ---- Required-tool bubbles ----
bubble_pool = comp("ToolRequirementDisplayPool", totalObjectsToPool=8, template="Prefabs/Island/ToolBubble")
bubbles = obj("ToolBubbles", [bubble_pool, comp("ToolRequirementDisplayManager",
                                                toolRequirementDisplayPool=bubble_pool["id"])])
bubble_pool["poolParent"] = bubbles["id"]

def solid_world_pairs():
    """Layer pairs without contacts for the walkers' obstacles and the items' bodies."""
    return [[OBSTACLE, AREA], [OBSTACLE, COLLECTOR], [OBSTACLE, TOOL], [OBSTACLE, PICKUP], [OBSTACLE, FLOOR],
            [OBSTACLE, OBSTACLE], [ITEM_BODY, PLAYER], [ITEM_BODY, AREA], [ITEM_BODY, COLLECTOR],
            [ITEM_BODY, TOOL], [ITEM_BODY, PICKUP], [ITEM_BODY, ITEM]]


def write_resource_item_template():
    """The item that bursts from a generator: its body bounces on its own layer, and only its proximity
    trigger, on the layer the collector takes, is switched on after the pick-up delay."""
    template = {"root": {"id": 1, "name": "ResourceItem", "layer": ITEM_BODY, "components": [
        {"type": "ResourceItem", "id": 2, "rendererParent": 10, "collider": 3, "physicsBody": 4,
         "spawnedEvent": [{"target": 5, "operation": "OnSpawn"}, {"target": 6, "operation": "OnSpawn"}]},
        {"type": "SphereCollider", "id": 3, "radius": 0.22},
        {"type": "Rigidbody", "id": 4, "mass": 0.4, "angularDrag": 0.8},
        {"type": "ResourceItemSpawnBrake", "id": 5, "floorLayer": {"m_LayerIndex": FLOOR}, "physicsBody": 4},
        {"type": "ResourceItemProximityColliderControl", "id": 6, "triggerCollider": 12, "triggerEnableTimer": 14},
        {"type": "ResourceItemTrail", "id": 15, "item": 2, "trail": 17}],
        "children": [
            {"id": 10, "name": "Renderer", "scale": [2.6, 2.6, 2.6]},
            {"id": 11, "name": "Proximity", "layer": ITEM,
             "components": [{"type": "SphereCollider", "id": 12, "isTrigger": True, "radius": 0.45}]},
            {"id": 13, "name": "EnableTimer", "components": [{"type": "SetTimer", "id": 14, "timerDuration": 0.6}]},
            {"id": 16, "name": "Trail", "components": [{
                "type": "ParticleSystem", "id": 17, "playOnAwake": False, "looping": True, "simulationSpace": "World",
                "rateOverTime": 40, "startLifetime": rng(0.25, 0.45), "startSpeed": rng(0.0, 0.2),
                "startSize": rng(0.08, 0.16), "startColor": {"min": "#FFF6C8", "max": "#FFD36B"}, "maxParticles": 40,
                "shape": {"type": "Sphere", "radius": 0.1}}]}]}}
    template["root"]["components"].append(item_blob_shadow(18))
    path = os.path.join(ROOT, "resources", "Prefabs", "Island", "ResourceItem.json")
    with open(path, "w") as out:
        json.dump(template, out, indent=1)
        out.write("\n")


# ---- Camera, light, look ----
camera = comp("Camera", fieldOfView=40, clearFlags="Sky", farClipPlane=300, depth=0)
follow = comp("FollowTransform", followTransform=player["id"], lerp=True, lerpMovementStrength=5.0,
              offset=[0.0, 17.5, -14.0])
camera_object = obj("Island Camera", [camera, follow], position=[0, 17.5, -16.0], rotation={"euler": [50, 0, 0]},
                    tag="MainCamera")
sun = obj("Sun", [comp("Light", color="#FFF1D6", intensity=1.05, shadows="Soft", shadowStrength=0.55)],
          rotation={"euler": [52, -35, 0]})
environment = obj("Environment", [comp("RenderEnvironment", ambientLight="#8C96A8",
                                       fog={"mode": "Linear", "color": "#BFE3F2", "startDistance": 35,
                                            "endDistance": 120},
                                       sky={"topColor": "#3C8FE0", "horizonColor": "#CDEBF7",
                                            "bottomColor": "#7FB7CF", "exponent": 0.7},
                                       shadows={"distance": 45, "resolution": 2048, "softness": 1}),
                                  comp("LayerCollisionSetup", ignoredPairs=[
                                      [TOOL, PLAYER], [TOOL, AREA], [TOOL, COLLECTOR], [TOOL, ITEM], [TOOL, FLOOR],
                                      [AREA, PLAYER], [COLLECTOR, PLAYER], [AREA, COLLECTOR], [AREA, FLOOR],
                                      [COLLECTOR, FLOOR], [AREA, ITEM], [COLLECTOR, GENERATOR], [ITEM, PLAYER],
                                      [AREA, PICKUP], [COLLECTOR, PICKUP], [TOOL, PICKUP], [ITEM, PICKUP],
                                      [PICKUP, FLOOR], [TOOL, TOOL], [AREA, AREA], [COLLECTOR, COLLECTOR],
                                      [AREA, TOOL], [ITEM, AREA], *solid_world_pairs()])])
terrain = comp("IslandTerrain", size=70.0, resolution=150, radius=22.0, grassHeight=0.3, hillHeight=3.2,
               seaDepth=2.5, pathWidth=1.6, seed=7, floorLayer=FLOOR, shoreLayer=OBSTACLE, shoreDepth=0.05,
               dressingLayer=OBSTACLE, hills=hills, pathPoints=path_points,
               grounded=[g["id"] for g in generator_objects] + [player["id"], pickaxe["id"]],
               # No broadleaf dressing: the round-crowned trees are the ones that can be chopped.
               treeDressing=["Prefabs/Island/DressPine", "Prefabs/Island/DressPalm"],
               rockDressing=["Prefabs/Island/DressRock", "Prefabs/Island/DressBoulder"],
               treeCount=46, rockCount=26, groundMaterial=I + "Ground", waterMaterial=I + "Sea")
scaled_terrain(terrain)
island = obj("Island", [terrain])

# ---- Audio ----
audio = comp("AudioManager", poolableAudioTemplate="Prefabs/Island/PoolableAudio", mixer="Audio/Island/Mixer",
             Effects=[{"Name": n, "Clips": ["Audio/Island/" + c for c in clips]} for n, clips in [
                 ("Chop", ["Chop"]), ("Mine", ["Mine"]), ("Pick", ["Pick"]), ("Burst", ["Burst"]),
                 ("Pop", ["Pop"]), ("Swing", ["Swing"]), ("Pickup", ["Pickup"])]])
audio_object = obj("Audio", [audio])

# ---- HUD and the board panel ----
def rect(**fields):
    return comp("RectTransform", **fields)


joystick = comp("Joystick", deadZone=0.12, handleRange=0.6)
joystick_base = rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], sizeDelta=[360, 360],
                     anchoredPosition=[0, 120])
joystick_knob = rect(sizeDelta=[150, 150])
joystick_object = obj("Joystick", [joystick_base, comp("Image", sprite="Sprites/Island/Disc", color=[1, 1, 1, 0.25]),
                                   joystick],
                      [obj("Rim", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                   comp("Image", sprite="Sprites/Island/Ring", color=[1, 1, 1, 0.55],
                                        raycastTarget=False)]),
                       obj("Handle", [joystick_knob, comp("Image", sprite="Sprites/Island/Disc", color=[1, 1, 1, 0.85],
                                                          raycastTarget=False)])])
joystick["background"] = joystick_base["id"]
joystick["handle"] = joystick_knob["id"]
board_label = comp("Text", text="Board", fontSize=44, color="#1B1B1B", alignment="Center",
                   verticalAlignment="Middle", wrap=False, raycastTarget=False)
board_count = comp("Text", text="", fontSize=40, color="#FFFFFF", alignment="Center", verticalAlignment="Middle",
                   wrap=False, raycastTarget=False)
board_button_rect = rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], sizeDelta=[260, 150],
                         anchoredPosition=[-40, -60])
panel = comp("BoardPanel", openedEvent=[], closedEvent=[])
board_button = obj("Board Button", [board_button_rect, comp("Image", color="#F4C542"),
                                    comp("Button", onClickEvent=[call(panel, "Open")])], [
    obj("Icon", [rect(anchorMin=[0, 0.38], anchorMax=[0.45, 1], sizeDelta=[-10, -10]),
                 comp("Image", sprite="Sprites/Items/Wood_0", preserveAspect=True, raycastTarget=False)]),
    obj("Label", [rect(anchorMin=[0, 0], anchorMax=[1, 0.42], sizeDelta=[0, 0]), board_label]),
    obj("Badge", [rect(anchorMin=[1, 1], anchorMax=[1, 1], sizeDelta=[76, 76], anchoredPosition=[-4, -4]),
                  comp("Image", sprite="Sprites/Island/Disc", color="#D9412B", raycastTarget=False)],
        [obj("Count", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), board_count])]),
])
# Top left, where the board's header leaves room: at the bottom it would sit on the board's hint.
back_button = obj("Back Button", [rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], sizeDelta=[240, 96],
                                       anchoredPosition=[30, -22]),
                                  comp("Image", color="#8BD35B"), comp("Button", onClickEvent=[call(panel, "Close")]),
                                  # Shown only while the board is open, so Escape closes the board when no
                                  # panel opened over it (the item panel) is on top.
                                  comp("UiPanel", closeEvent=[call(panel, "Close")])],
                  [obj("Label", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                 comp("Text", text="Island", fontSize=44, color="#1B1B1B", alignment="Center",
                                      verticalAlignment="Middle", wrap=False, raycastTarget=False)])],
                  active=False)
hint = obj("Hint", [rect(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 80],
                         anchoredPosition=[0, 520]),
                    comp("Text", text="Walk up to trees and rocks to harvest them", fontSize=34, color="#FFFFFF",
                         alignment="Center", verticalAlignment="Middle", wrap=False, raycastTarget=False)])
# Scaled as the board is (the whole reference fits), so a landscape window does not blow the joystick up
# over the player.
hud = obj("HUD", [rect(), comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=10),
                  comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1080, 1920],
                       screenMatchMode="Expand")],
          [joystick_object, hint, board_button, back_button])
anchor = obj("Board Anchor", [comp("ScreenAnchor", uiTarget=board_button_rect["id"], viewCamera=camera["id"],
                                   distance=6.0)])
flight["sceneAnchor"] = anchor["id"]
board = {"id": nid(), "template": "Prefabs/Board/MergeBoardPanel", "position": [0, -5000, 0]}
panel.update({"boardRoot": board["id"], "islandCamera": camera["id"],
              "islandOnly": [joystick_object["id"], hint["id"], board_button["id"]],
              "boardOnly": [back_button["id"]], "countText": board_count["id"], "labelText": board_label["id"],
              "badge": board_button["children"][2]["id"]})
converter["onConverted"] = [call(panel, "Expect", "dynamic")]
flight["onComplete"] = [call(panel, "ArriveNext")]
panel_object = obj("Board Panel", [panel])
event_system = obj("EventSystem", [comp("EventSystem")])



def first_minutes():
    """The island's notes for a newcomer: what a found tool does, what came in while away, and the first
    hint until the player has harvested and collected. The find's sound goes with the find, not with the
    inventory, which also hears the kept tools handed back at every start."""
    note_text = comp("Text", text="", fontSize=40, color="#1B1B1B", alignment="Center", verticalAlignment="Middle",
                     wrap=True, raycastTarget=False)
    note = obj("Note", [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[900, 150],
                             anchoredPosition=[0, -250]),
                        comp("Image", color=[0.98, 0.85, 0.45, 0.95], raycastTarget=False)],
               [obj("Text", [rect(anchorMin=[0.04, 0], anchorMax=[0.96, 1], sizeDelta=[0, 0]), note_text])],
               active=False)
    notice = comp("BoardNotice", note=note["id"], noteText=note_text["id"], showSeconds=4.0)
    hud["children"].append(obj("Island Notice", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), notice],
                               [note]))
    panel["islandNotice"] = notice["id"]
    pickup["toolsInventory"] = inventory["id"]
    pickup["pickedUpEvent"] = [call("AUDIO", "PlayAt", {"string": "Pickup"}),
                               call(notice, "Show", {"string": "Pickaxe found: rocks and ore can be mined"})]
    inventory["addedToolToInventoryEvent"] = [c for c in inventory["addedToolToInventoryEvent"]
                                              if c.get("argument") != {"string": "Pickup"}]
    hint_text = next(c for c in hint["components"] if c["type"] == "Text")
    first_hint = comp("FirstHint", hintGraphic=hint_text["id"])
    hint["components"].append(first_hint)
    panel["islandOnly"].remove(hint["id"])
    calculator["destroyedAttackableComponentEvent"].append(call(first_hint, "OnHarvested"))
    collector["collectItemEvent"].append(call(first_hint, "OnCollected"))


def island_sound():
    """The board's and the HUD's effects, on the same manager and SFX group as the island's own, and the
    music loop on the mixer's music group, ducked while the board is open."""
    audio["Effects"] += [{"Name": n, "Clips": ["Audio/" + c]} for n, c in [
        ("Tap", "Pop"), ("BoardPickUp", "PickUp"), ("Drop", "Hit"), ("Swap", "Island/Swing"), ("Merge", "Merge"),
        ("Spawn", "Coin"), ("BoardFull", "Hurt"), ("Claim", "QuestComplete"), ("Button", "Button")]]
    music = comp("AudioSource", clip="Audio/MusicLoop", loop=True, playOnAwake=True, music=True, volume=0.6,
                 outputMixer="Audio/Island/Mixer", outputGroup="Music")
    audio_object["children"] = audio_object.get("children", []) + [obj("Music", [music])]
    audio["musicPlayer"] = music["id"]
    panel["itemWaitingEvent"] = [call(audio, "PlayAt", {"string": "BoardFull"})]
    panel["openedEvent"].append(call(audio, "DuckMusic", {"bool": True}))
    panel["closedEvent"].append(call(audio, "DuckMusic", {"bool": False}))
    for button in (board_button, back_button):
        clicks = next(c for c in button["components"] if c["type"] == "Button")["onClickEvent"]
        clicks.insert(0, call(audio, "PlayAt", {"string": "Button"}))


def quiet_item_triggers():
    """An item's proximity trigger is there for the collector alone: against the ground, the dressing,
    the generators and the other items it only cost narrow-phase tests and unheard trigger calls at
    every step while the item lay there."""
    setup = next(c for c in environment["components"] if c["type"] == "LayerCollisionSetup")
    setup["ignoredPairs"] += [[ITEM, FLOOR], [ITEM, OBSTACLE], [ITEM, GENERATOR], [ITEM, ITEM]]


def touch_camera():
    """The view the player drags with one finger and zooms with two (or the wheel), kept over the island,
    following the player while they walk. The follower is driven by the walk watcher, not by itself, and the
    touch camera sleeps while the board is open so drags on the board stay the board's."""
    follow["enabled"] = False
    # Flat, never drawn: only its box counts, the island and a strip of shore round it (metres).
    bounds = comp("MeshRenderer", mesh="Meshes/Box", enabled=False)
    bounds_object = obj("Camera Bounds", [bounds], position=[0, 0, 0], scale=[48, 0, 48])
    touch = comp("CameraTouchToMove", cam=camera["id"], boundsRenderers=[bounds["id"]], zoomRange=[25, 60],
                 mouseWheelZoomStep=4.0, ignorePressesOverUi=True)
    walker = comp("CameraFollowWhileWalking", touchCamera=touch["id"], follow=follow["id"], walkingSpeed=0.5)
    camera_object["components"] += [touch, walker]
    panel["openedEvent"].append(call(touch, "Disable"))
    panel["closedEvent"].append(call(touch, "Enable"))

    # The HUD inside the part of the screen notches leave free (a desktop window is all free).
    safe = obj("Safe Area", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), comp("ScreenSafeArea")],
               list(hud["children"]))
    hud["children"] = [safe]

    # A gold pin toward the nearest generator the player can harvest, at the screen's edge while it is off
    # screen; kept 90 reference pixels in from the edges so the pin shows whole.
    viewport = rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-180, -180])
    centre = rect(sizeDelta=[10, 10])
    pin_rect = rect(sizeDelta=[84, 84])
    pin = obj("Target Arrow", [pin_rect, comp("Image", sprite="Sprites/Island/Disc", color="#FFD54A", raycastTarget=False)],
              [obj("Tip", [rect(sizeDelta=[56, 56], anchoredPosition=[0, 30]),
                           comp("Image", color="#FFD54A", raycastTarget=False)], rotation={"euler": [0, 0, 45]}),
               obj("Dot", [rect(sizeDelta=[34, 34]),
                           comp("Image", sprite="Sprites/Island/Disc", color="#5A3B12", raycastTarget=False)])],
              active=False)
    canvas = next(c for c in hud["components"] if c["type"] == "Canvas")
    indicator = comp("TargetIndicator", canvas=canvas["id"], indicatorViewport=viewport["id"], indicator=pin_rect["id"],
                     worldCamera=camera["id"], **{"from": centre["id"]},
                     events={"displayEvent": [call(pin, "SetActive", {"bool": True})],
                             "hideEvent": [call(pin, "SetActive", {"bool": False})]})
    chooser = comp("HarvestTargetChooser", indicator=indicator["id"], player=player["id"],
                   toolsInventory=inventory["id"])
    target_choosers.append(chooser)
    pointer = obj("Target Indicator", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), indicator, chooser],
                  [obj("Viewport", [viewport]), obj("From", [centre]), pin])
    safe["children"].insert(0, pointer)
    panel["islandOnly"].append(pointer["id"])

    # Every HUD button gives under the finger.
    for button in (board_button, back_button):
        button["components"].append(comp("BouncyButton", pressedScale=[0.92, 0.92, 1], scaleTime=0.08))
    return [bounds_object]


def guided_start():
    """After the first hint, the next things a newcomer learns, one hint at a time in the first hint's place,
    each with the pin on what it is about and each kept as done once done."""
    first_hint = next(c for c in hint["components"] if c["type"] == "FirstHint")
    guide_placeholder = comp("GuidedStart")
    text = comp("Text", text="", fontSize=34, color="#FFFFFF", alignment="Center", verticalAlignment="Middle",
                wrap=True, raycastTarget=False)
    steps = [
        {"milestone": "OpenBoard", "text": "Your harvest flew to the board: tap Board at the top"},
        {"milestone": "Merge", "text": "On the board, drag an item onto its twin to merge the two"},
        {"milestone": "Pickaxe", "text": "A pickaxe lies on the island: follow the pin to it",
         "target": pickaxe["id"], "tool": "Pickaxe"},
    ]
    if quest_spots:
        # The first quest's ring; any quest completed ends the step.
        steps.append({"milestone": "Quest", "text": "Follow the pin to a quest and bring what it asks for",
                      "target": quest_spots[0]["id"]})
        for spot in quest_spots:
            info = next(c for c in spot["components"] if c["type"] == "QuestTrigger")["info"]
            info["onCompletion"].append(call(guide_placeholder, "Reach", {"string": "Quest"}))
    guide = guide_placeholder
    guide.update(steps=steps, hintText=text["id"], firstHint=first_hint["id"], chooser=target_choosers[0]["id"],
                 toolsInventory=inventory["id"])
    guide_object = obj("Guide", [rect(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[-80, 110],
                                      anchoredPosition=[0, 505]), text, guide])
    safe = hud["children"][0]
    safe["children"].insert(safe["children"].index(hint) + 1, guide_object)
    panel["openedEvent"].append(call(guide, "Reach", {"string": "OpenBoard"}))


# Seconds from the player's health running out to the reload starting: the fall (0.8 s) and a moment on
# the ground.
DEATH_SECONDS = 1.6


def cover_damage_and_death():
    """The scene opens by fading its cover away and changes scenes behind it; every loss of health shows a
    number from the scene's pool of them; when the player's health runs out it falls, the stick and the
    strikes stop, and the island loads again behind the cover (the save before every load keeps the board
    and everything else saved)."""
    cover = {"id": nid(), "template": "Prefabs/UI/ScreenCover"}
    numbers = obj("DamageNumbers", [comp("DamageTextPool", popoffTemplate="Prefabs/DamagePopoff", initialSize=10)])
    reload = comp("SetTimer", timerDuration=DEATH_SECONDS,
                  timerCompleteEvent=[{"target": cover["id"], "component": "GameManager", "operation": "ReloadScene"}])
    player["children"].append(obj("DeathTimer", [reload]))
    approach = next(c for c in player["components"] if c["type"] == "StrikeApproach")
    player_controller["depletedEvent"] = [call(attack, "PauseTargeting", {"bool": True}),
                                          call(approach, "SetEnabled", {"bool": False}),
                                          call(reload, "ActivateTimer", {"bool": True})]
    return [numbers, cover]


# ---- Quests ----
# A layer of its own: only the player's body meets a quest spot.
QUEST = 24
QM = "Prefabs/Quests/Materials/"


def quest_spot(quest, display_placeholder):
    """A spot the player walks into: a blue ring with a banner, a trigger over it and the anchor the items
    fly into on completion. Its data come from resources/Data/Quests.json."""
    x, z = quest["position"]
    anchor = obj("Fill Anchor", position=[0, 1.6, 0])
    progress = comp("QuestProgress")
    info = {"name": quest["name"], "description": quest["description"], "questIcon": quest["icon"],
            "requirements": [{"itemType": t, "itemLevel": level} for t, level in quest["requirements"]],
            "fillAnchor": anchor["id"], "onCompletion": [call(progress, "MarkCompleted")]}
    trigger = comp("QuestTrigger", info=info)
    ring = prim("QuestRing", "Cylinder", QM + "QuestRing", [0, 0.03, 0], [2.6, 0.012, 2.6])
    post = prim("Post", "Cylinder", M + "LightWood", [0.9, 0.8, 0.9], [0.1, 0.8, 0.1])
    banner = prim("Banner", "Box", QM + "Banner", [0.9, 1.35, 0.9], [0.55, 0.38, 0.04], rotation=[0, 45, 0])
    banner["components"].append(comp("BounceEffect", displacement=0.12, shouldOffset=False, offset=x * 0.1 % 1.2,
                                     animation=[[0, 0, 0, 0], [0.6, 1, 0, 0], [1.2, 0, 0, 0]]))
    spot = obj(f"Quest {quest['name']}", [trigger, progress,
                                        comp("SphereCollider", isTrigger=True, radius=1.3, center=[0, 0.6, 0])],
               [ring, post, banner, anchor], position=[float(x), 0.0, float(z)], layer=QUEST)
    return spot, info


def quest_panel():
    """The panel that slides down from the top with the quest's name, icon and items; its go button
    completes the quest, its close button sends it back up."""
    hidden = rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[10, 10],
                  anchoredPosition=[0, 420])
    visible = rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[10, 10],
                   anchoredPosition=[0, -420])
    panel_rect = rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[940, 380],
                      anchoredPosition=[0, 420])
    tweener = comp("PositionTweener", onUI=True, transitionCurve=[[0, 0, 0, 0], [0.3, 1, 0, 0]])
    name = comp("Text", text="", fontSize=48, color="#1B1B1B", alignment="Left", verticalAlignment="Middle",
                wrap=False, raycastTarget=False)
    icon = comp("Image", preserveAspect=True, raycastTarget=False)
    previews, preview_objects = [], []
    for i in range(3):
        present = obj("Present", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                  comp("Image", sprite="Sprites/Island/Ring", color="#5BD35B", raycastTarget=False)],
                      active=False)
        art = comp("Image", preserveAspect=True, raycastTarget=False)
        preview = comp("QuestRequirementMergeItem", setSpriteEvent=[call(art, "SetSprite", "dynamic")],
                       requirementStateChangeEvent=[call(present, "SetActive", "dynamic")])
        previews.append(preview)
        preview_objects.append(obj(f"Requirement {i + 1}", [
            rect(anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 0], sizeDelta=[150, 150],
                 anchoredPosition=[220 + i * 170, 40]),
            comp("Image", sprite="Sprites/Island/Disc", color=[1, 1, 1, 0.6], raycastTarget=False), preview], [
            obj("Missing", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                            comp("Image", sprite="Sprites/Island/Ring", color="#D9412B", raycastTarget=False)]),
            obj("Art", [rect(anchorMin=[0.14, 0.14], anchorMax=[0.86, 0.86], sizeDelta=[0, 0]), art]),
            present]))
    fill_flight = comp("AnimateResourceItemToTransform", speed=1.6, heightOffset=2.0)
    fill = comp("QuestFillAnimation", resourceItemAnimator=fill_flight["id"], spawnItemDelay=0.25,
                resourceItemTemplate="Prefabs/Island/ResourceItem")
    player["children"].append(obj("Quest Fill", [fill, fill_flight], position=[0, 1.2, 0]))
    go = comp("Button")
    close = comp("Button")
    display = comp("QuestPreviewDisplay", nameLabel=name["id"], questIconImage=icon["id"],
                   requirementPreviews=[p["id"] for p in previews], goButton=go["id"],
                   hiddenMarker=hidden["id"], visibleMarker=visible["id"], positionTweener=tweener["id"],
                   questFillAnimation=fill["id"])
    link = comp("QuestBoardLink", boardRoot=board["id"], display=display["id"])
    display["completeButtonAction"] = [call(link, "TakeShownQuestItems"), call(audio, "PlayAt", {"string": "Claim"})]
    display["incompleteButtonAction"] = [call(audio, "PlayAt", {"string": "BoardFull"})]
    close["onClickEvent"] = [call(audio, "PlayAt", {"string": "Button"}), call(display, "Hide")]

    def label(text, size):
        return obj("Label", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                             comp("Text", text=text, fontSize=size, color="#1B1B1B", alignment="Center",
                                  verticalAlignment="Middle", wrap=False, raycastTarget=False)])

    # Open while shown, so Escape sends the panel back up as its close button does.
    content = obj("Quest Card", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                              comp("UiPanel", closeEvent=[call(display, "Hide")])], [
        obj("Icon", [rect(anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 0], sizeDelta=[170, 170],
                          anchoredPosition=[30, 30]), icon]),
        obj("Name", [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0, 1], sizeDelta=[-60, 110],
                          anchoredPosition=[30, -14]), name]),
        *preview_objects,
        obj("Go Button", [rect(anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0], sizeDelta=[200, 120],
                               anchoredPosition=[-30, 40]), comp("Image", color="#8BD35B"), go], [label("Go", 48)]),
        obj("Close Button", [rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], sizeDelta=[200, 90],
                                  anchoredPosition=[-30, -14]), comp("Image", color="#E0D2B0"), close],
            [label("Close", 38)]),
    ], active=False)
    shown = comp("QuestPanelContent", display=display["id"], positionTweener=tweener["id"], content=content["id"])
    quest_panel_object = obj("Quest Panel", [panel_rect, comp("Image", color=[0.98, 0.93, 0.78, 0.96]), tweener,
                                             display, link, shown], [content])
    go["onClickEvent"] = [call(audio, "PlayAt", {"string": "Button"})]
    return display, quest_panel_object, [hidden, visible]


def quests():
    """The island's quests: their spots, the player's sensor for them and the quest panel in the HUD."""
    with open(os.path.join(ROOT, "resources", "Data", "Quests.json")) as source:
        designer = json.load(source)["quests"]
    display, panel_object, markers = quest_panel()
    quest_displays.append(display)
    hud["children"].append(panel_object)
    for marker in markers:
        hud["children"].append(obj("Quest Panel Marker", [marker]))
    # Off the island view while the board is open.
    panel["islandOnly"].append(panel_object["id"])
    player_quest = comp("PlayerQuest", questTriggerLayer={"m_LayerIndex": QUEST},
                        questTriggerEnterEvent=[call(display, "ShowQuest", "dynamic")],
                        questTriggerExitEvent=[call(display, "Hide")])
    sensor = comp("CollisionBroadcaster", layerMask=1 << QUEST,
                  triggerEnterEvent=[call(player_quest, "OnPlayerTriggerEnter", "dynamic")],
                  triggerExitEvent=[call(player_quest, "OnPlayerTriggerExit", "dynamic")])
    player["components"] += [player_quest, sensor]
    ignored = next(c for c in environment["components"] if c["type"] == "LayerCollisionSetup")["ignoredPairs"]
    ignored += [[QUEST, other] for other in (GENERATOR, FLOOR, ITEM, TOOL, AREA, COLLECTOR, PICKUP, OBSTACLE,
                                             ITEM_BODY, QUEST)]
    made = [quest_spot(q, display) for q in designer]
    spots = [spot for spot, _ in made]
    terrain["grounded"] += [spot["id"] for spot in spots]
    blast = coin_burst(display)
    for _, info in made:
        info["onCompletion"] += [call(blast, "QuickBurst"), call(audio, "PlayAt", {"string": "Claim"})]
    scene_effects()
    return spots


def coin_burst(display):
    """Coins burst from the quest panel to the board button when a quest completes."""
    coins = obj("Coins", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])])
    go_button = next(c for c in display_objects(display) if c["name"] == "Go Button")
    blast = comp("CurrencyBlast", mainTemplate={"target": board_button["id"], "space": "Screen",
                                                "bursterTemplate": "Prefabs/Quests/Coin",
                                                "tumbleRateBounds": [-240, 240]},
                 minDist=0.1, maxDist=0.25, speed=0.5, bursterParent=coins["id"], defaultOrigin=go_button["id"],
                 OnReceiveCurrency=[call(audio, "PlayAt", {"string": "Spawn"})])
    coins["components"].append(blast)
    hud["children"].append(coins)
    return blast


def display_objects(display):
    panel_object = next(c for c in hud["children"] if c["name"] == "Quest Panel")
    return panel_object["children"][0]["children"]


def scene_effects():
    """A shake on every strike, the board button's count counting up, the quest banners bobbing."""
    for index, g in enumerate(generator_objects + area_generators):
        generator = next(c for c in g["components"] if c["type"] in ("ResourceGenerator", "RegrowingGenerator"))
        # Fixed offsets rather than random ones, so a seeded run draws the same random numbers as before.
        shake = comp("ShakeTransform", speed=22.0, randomiseOffsetsOnAwake=False,
                     coordinateTimeOffsets=[index * 1.37 % 10, 3.1, (index * 2.71 + 5) % 10],
                     coordinateShakeStrengths=[0.14, 0.03, 0.14], shakeTime=0.22)
        g["components"].append(shake)
        generator["receivedDamageEvent"].append(call(shake, "Shake"))
    count_object = board_button["children"][2]["children"][0]
    count_up = comp("UiTextCountUp", textComponent=board_count["id"], countSpeed=8.0, maxDeltaForInstant=0)
    count_object["components"].append(count_up)
    del panel["countText"]
    panel["countChangedEvent"] = [call(count_up, "CountTo", "dynamic")]


# ---- The enemy camp, the sword and the pet ----
CAMP = (-4.0, 15.5)  # world x, z: north of the trees, off the player's first paths
CAMP_SETUPS = [  # alternative groups, one chosen at random when the island opens: (x, z, level) round CAMP
    [(-1.2, 0.0, 0), (1.2, 0.4, 0)],
    [(-1.5, -0.3, 0), (1.4, -0.2, 0), (0.0, 1.4, 1)],
    [(-1.6, 0.0, 0), (1.6, 0.2, 0), (-0.6, 1.6, 0), (0.8, -1.5, 1)],
]
SWORD_AT = [3.5, 0.0, 10.0]  # in reach of the camp, outside its enemies' aggro range
NAV_MESH = "Scenes/Island.navmesh"
E = "Prefabs/Enemies/Materials/"


def enemy_model():
    """A squat horned brute of primitives; the clips under Animators/Enemy drive these children."""
    hide, horn, eye, club = E + "Hide", M + "Bone", E + "Eye", M + "Bark"
    return obj("Model", [], [
        obj("Body", [mesh("Sphere", hide)], position=[0, 0.8, 0], scale=[0.8, 0.75, 0.7]),
        obj("Head", [mesh("Sphere", hide)], [
            prim("HornL", "Capsule", horn, [-0.35, 0.45, 0], [0.12, 0.22, 0.12], rotation=[0, 0, 30]),
            prim("HornR", "Capsule", horn, [0.35, 0.45, 0], [0.12, 0.22, 0.12], rotation=[0, 0, -30]),
            prim("EyeL", "Sphere", eye, [-0.18, 0.08, 0.42], [0.14, 0.16, 0.08]),
            prim("EyeR", "Sphere", eye, [0.18, 0.08, 0.42], [0.14, 0.16, 0.08]),
        ], position=[0, 1.35, 0.05], scale=[0.5, 0.45, 0.5]),
        obj("LeftArm", [], [prim("Arm", "Capsule", hide, [0, -0.22, 0], [0.16, 0.24, 0.16])],
            position=[-0.42, 1.0, 0]),
        obj("RightArm", [], [prim("Arm", "Capsule", hide, [0, -0.22, 0], [0.16, 0.24, 0.16]),
                             prim("Club", "Cylinder", club, [0, -0.45, 0.25], [0.12, 0.3, 0.12],
                                  rotation=[80, 0, 0])], position=[0.42, 1.0, 0]),
        obj("LeftLeg", [], [prim("Leg", "Capsule", hide, [0, -0.18, 0], [0.2, 0.2, 0.2])], position=[-0.2, 0.4, 0]),
        obj("RightLeg", [], [prim("Leg", "Capsule", hide, [0, -0.18, 0], [0.2, 0.2, 0.2])], position=[0.2, 0.4, 0]),
    ])


def enemy(name, x, z, level):
    anim = comp("Animator", controller="Animators/Enemy")
    agent = comp("NavMeshAgent", speed=2.6 + 0.4 * level, acceleration=10.0, angularSpeed=360.0, radius=0.45,
                 height=1.6, stoppingDistance=0.9)
    body = comp("CapsuleCollider", radius=0.45, height=1.6, center=[0, 0.8, 0])
    anchor = obj("HealthBarAnchor", position=[0, 2.1, 0])
    hit = comp("ParticleSystem", playOnAwake=False, looping=False, duration=0.2, startLifetime=rng(0.2, 0.4),
               startSpeed=rng(2.0, 3.5), startSize=rng(0.08, 0.14), gravityModifier=1.0,
               startColor=crange("#B83A4B"), bursts=[{"time": 0, "count": 10}], shape={"type": "Sphere", "radius": 0.3},
               maxParticles=32)
    controller = comp("MeleeEnemyController", animator=anim["id"], agent=agent["id"], collider=body["id"],
                      level=level, baseMaxHealth=3, healthBarAnchor=anchor["id"], pathRefreshRate=0.25,
                      attackRange=1.6, attackDamagePerLevel=1, attackCooldown=2.0, aggroRange=7.0,
                      receivedDamageEvent=[call(hit, "Play"), call("AUDIO", "PlayAt", {"string": "EnemyHurt"})],
                      depletedEvent=[call(hit, "Play"), call("AUDIO", "PlayAt", {"string": "EnemyDown"})])
    return obj(name, [comp("Rigidbody", isKinematic=True, useGravity=False), body, agent, anim, controller],
               [enemy_model(), anchor, obj("HitEffect", [hit], position=[0, 1.0, 0.3])],
               position=[x, 0.0, z], rotation={"euler": [0, 180, 0]}, layer=ENEMY, tag="Damageable")


def health_bar_tree(target=None):
    """The world-space bar: the root turns to face the camera, the face is a small canvas."""
    fill = comp("Image", color="#E04A3A", imageType="Filled", fillMethod="Horizontal", fillAmount=1.0,
                raycastTarget=False)
    bar = comp("HealthBar", fillBar=fill["id"])
    if target is not None:
        bar["target"] = target
    face = obj("Face", [comp("RectTransform", sizeDelta=[110, 16]), comp("Canvas", renderMode="WorldSpace")], [
        obj("Back", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[6, 6]),
                     comp("Image", color="#2A2A2A", raycastTarget=False)]),
        obj("Fill", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), fill]),
    ], scale=[0.01, 0.01, 0.01])
    return obj("HealthBar", [bar], [face])


def write_json(relative, value):
    path = os.path.join(ROOT, "resources", *relative.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(value, out, indent=1)
        out.write("\n")


def local_ids(tree):
    """Numbers a template's ids from 1, so the file does not change whenever the scene grows."""
    ids = {}

    def collect(value):
        if isinstance(value, dict):
            if "id" in value:
                ids[value["id"]] = len(ids) + 1
            for v in value.values():
                collect(v)
        elif isinstance(value, list):
            for v in value:
                collect(v)

    def swap(value, key=None):
        if isinstance(value, dict):
            return {k: swap(v, k) for k, v in value.items()}
        if isinstance(value, list):
            return [swap(v) for v in value]
        if isinstance(value, int) and not isinstance(value, bool) and value in ids:
            return ids[value]
        return value

    collect(tree)
    return swap(tree)


def write_combat_templates():
    """The health bar every enemy clones for itself, the pooled death effect, and the camp's colours."""
    for name, colour in [("Hide", "#7A5C8E"), ("Eye", "#FFE45C"), ("PetFur", "#E8A45A")]:
        write_json(f"Prefabs/Enemies/Materials/{name}.material.json", {"shader": "Lit", "color": colour})
    write_json("Prefabs/HealthBar.json", {"root": local_ids(strip(health_bar_tree()))})
    puff = comp("ParticleSystem", playOnAwake=True, looping=False, duration=0.4, startLifetime=rng(0.5, 0.9),
                startSpeed=rng(1.5, 3.5), startSize=rng(0.2, 0.4), gravityModifier=-0.2,
                startColor={"min": "#6B4C7A", "max": "#D8D0E0"}, bursts=[{"time": 0, "count": 28}],
                shape={"type": "Sphere", "radius": 0.5}, stopAction="Callback", maxParticles=48)
    write_json("Prefabs/Enemies/DeathEffect.json", {"root": local_ids(
        {"id": nid(), "name": "EnemyDeathEffect", "components": [puff, comp("PoolableParticleSystem")]})})


def pet_object():
    fur, eye = E + "PetFur", I + "Eye"
    anim = comp("Animator", controller="Animators/Pet")
    agent = comp("NavMeshAgent", speed=5.0, acceleration=14.0, angularSpeed=540.0, radius=0.25, height=0.6,
                 stoppingDistance=1.6)
    pet = comp("PetController", agent=agent["id"], target=player["id"], animator=anim["id"],
               pathRefreshFrequency=0.3)
    model = obj("Model", [], [
        obj("Body", [mesh("Sphere", fur)], position=[0, 0.3, 0], scale=[0.45, 0.38, 0.55]),
        obj("Head", [mesh("Sphere", fur)], [
            prim("EarL", "Capsule", fur, [-0.25, 0.45, 0], [0.14, 0.3, 0.1], rotation=[0, 0, 15]),
            prim("EarR", "Capsule", fur, [0.25, 0.45, 0], [0.14, 0.3, 0.1], rotation=[0, 0, -15]),
            prim("EyeL", "Sphere", eye, [-0.2, 0.05, 0.42], [0.12, 0.14, 0.06]),
            prim("EyeR", "Sphere", eye, [0.2, 0.05, 0.42], [0.12, 0.14, 0.06]),
        ], position=[0, 0.55, 0.22], scale=[0.32, 0.32, 0.32]),
        prim("Tail", "Sphere", fur, [0, 0.35, -0.3], [0.14, 0.14, 0.14]),
    ])
    return obj("Pet", [comp("Rigidbody", isKinematic=True, useGravity=False), agent, anim, pet], [model],
               position=[1.2, 0.0, -3.0])


def enemy_camp():
    """A camp of brutes that need the sword, the sword lying near it, the reward for clearing it, the
    navigation mesh they and the pet walk, and the bars over every actor."""
    setups = []
    for index, spots in enumerate(CAMP_SETUPS):
        members = [enemy(f"Brute {n + 1}", x, z, level) for n, (x, z, level) in enumerate(spots)]
        # Inactive until the manager picks this group, so only the chosen group's enemies register.
        setups.append(obj(f"Setup {index + 1}", [], members, active=False))
    drop = obj("RewardDrop", position=[0, 1.2, 0])
    reward = comp("CampReward", spawnManager=spawner["id"], dropPoint=drop["id"], yields=[
        {"itemType": "Gold", "itemLevel": 0, "quantity": 2}, {"itemType": "Bone", "itemLevel": 1, "quantity": 1}])
    manager = comp("EnemyManager", enemySetups=[s["id"] for s in setups],
                   deathParticleTemplate="Prefabs/Enemies/DeathEffect",
                   onAllEnemiesCleared=[call(reward, "Drop"), call("AUDIO", "PlayAt", {"string": "Claim"})])
    # Before the manager, so it keeps untouched copies of the setups; the camp returns five minutes after
    # it was cleared, also counted while the game is closed.
    respawn = comp("CampRespawn", manager=manager["id"], respawnSeconds=300.0, timerKey="EnemyCampRespawn")
    camp = obj("Enemy Camp", [respawn, manager, reward], [*setups, drop], position=[CAMP[0], 0.0, CAMP[1]])

    sword_pickup = comp("ToolPickup", tool="Sword", playerLayer={"m_LayerIndex": PLAYER},
                        toolsInventory=inventory["id"],
                        pickedUpEvent=[call("AUDIO", "PlayAt", {"string": "Pickup"})])
    sword = obj("Sword Pickup", [sword_pickup, comp("SphereCollider", isTrigger=True, radius=0.9, center=[0, 0.5, 0]),
                                 comp("Rotator", axis=[0, 1, 0], degreesPerSecond=60)],
                [obj("Model", [], tool_model("Sword"), position=[0, 0.15, 0], rotation={"euler": [0, 0, 40]})],
                position=SWORD_AT, layer=PICKUP)
    notice = next((c for c in hud_notices() if c["type"] == "BoardNotice"), None)
    if notice is not None:
        sword_pickup["pickedUpEvent"].append(call(notice, "Show", {"string": "Sword found: the brutes can be fought"}))

    # The player's swings and area of influence reach the enemies as they reach the generators.
    attack["attackLayers"].append({"m_LayerIndex": ENEMY})
    area_broadcaster["layerMask"] |= 1 << ENEMY
    for _, hit_object in tool_components.values():
        for c in hit_object["components"]:
            if c["type"] == "CollisionBroadcaster":
                c["layerMask"] |= 1 << ENEMY
    # Headroom for a fight with a group of four at once.
    player_controller["baseMaxHealth"] = 20
    # A root of its own: under the player it would turn with the player's heading.
    player_bar = health_bar_tree(player_controller["id"])
    layers = next(c for c in environment["components"] if c["type"] == "LayerCollisionSetup")
    layers["ignoredPairs"] += [[ENEMY, other] for other in (FLOOR, OBSTACLE, ITEM_BODY, ITEM, PICKUP, COLLECTOR, PLAYER,
                                                            GENERATOR, ENEMY)]
    terrain["grounded"] += [camp["id"], sword["id"]]
    audio["Effects"] += [{"Name": "EnemyHurt", "Clips": ["Audio/Hit"]}, {"Name": "EnemyDown", "Clips": ["Audio/Hurt"]}]
    # Enemies and the pet walk the ground round the dressing, whose looks sit on the default layer
    # under their obstacle roots, and round the generators, standing or spent: the mesh is baked once
    # from the scene as it opens, with every generator up, so one that grows back never stands on a path.
    # Baked by tools/bake-navmesh, so the island opens without building it. What moves has a body and is
    # left out (the pet carries one for that alone).
    island["components"].append(comp("NavMeshSurface", layerMask=(1 << 0) | (1 << FLOOR) | (1 << OBSTACLE),
                                     obstacleLayers=(1 << GENERATOR) | (1 << OBSTACLE),
                                     agentRadius=0.4, agentHeight=1.6, agentMaxClimb=0.4, agentMaxSlope=40.0,
                                     cellSize=0.3, bakedNavMesh=NAV_MESH))
    write_combat_templates()
    return [camp, sword, pet_object(), player_bar]


def hud_notices():
    return [c for child in hud["children"] for c in child.get("components", [])]


def blob_shadows():
    """Soft marks on the ground under the player, the generators and the flying items, drawn in place of
    the sun's shadow map at low render quality so they still stand on the island."""
    # Wider than the harvest ring, which covers the mark's dark middle.
    reach = {"Tree": 1.7, "StoneDeposit": 1.4, "IronDeposit": 1.4, "GoldDeposit": 1.4, "RedBerryBush": 1.3,
             "BonePile": 1.1}
    player["components"].append(comp("BlobShadow", radius=0.5, groundLayers=1 << FLOOR))
    for g in generator_objects + area_generators:
        g["components"].append(comp("BlobShadow", radius=reach[generator_kind(g)], groundLayers=1 << FLOOR))


def item_blob_shadow(component_id):
    """The flying item's mark, for its template."""
    return {"type": "BlobShadow", "id": component_id, "radius": 0.3, "groundLayers": 1 << FLOOR}


# ---- The quest chain and the parts of the island its quests open ----
# Each part: its centre (world x, z) and the generators inside its fence, as (kind, x, z) from the centre.
AREAS = {
    "East Cove": ((16.0, -8.0), [("GoldDeposit", -1.2, 1.0), ("GoldDeposit", 1.4, 0.4), ("IronDeposit", 0.0, -1.5)]),
    "West Grove": ((-16.5, 1.0), [("Tree", -1.0, 1.2), ("Tree", 1.2, -0.6), ("RedBerryBush", -1.2, -1.3),
                                 ("RedBerryBush", 1.5, 1.5)]),
    "North Ridge": ((7.5, 15.5), [("BonePile", -1.3, 0.8), ("BonePile", 1.3, 0.6), ("StoneDeposit", 0.0, -1.4)]),
}
FENCE_RADIUS = 3.4  # metres from an area's centre to its fence
FENCE_POSTS = 22
GATE_POSTS = 3      # the posts the gate stands in for, on the side that faces the island's middle
area_generators = []


def fenced_area(name, centre, kinds):
    """A part of the island behind a fence: the gate closed and what lies inside switched off until the quest
    that opens it is done. The fence's posts are baked into the navigation mesh; the gate is not, so paths
    through it are there once it opens."""
    cx, cz = centre
    facing = math.atan2(-cz, -cx)  # toward the island's middle
    posts = []
    gate_parts = []
    for i in range(FENCE_POSTS):
        angle = facing + (i + 0.5 - GATE_POSTS / 2) * 2 * math.pi / FENCE_POSTS
        x, z = cx + FENCE_RADIUS * math.cos(angle), cz + FENCE_RADIUS * math.sin(angle)
        if i < GATE_POSTS:
            gate_parts.append((x, z))
            continue
        post = prim("Post", "Cylinder", M + "Bark", [x, 0.55, z], [0.18, 0.55, 0.18])
        post["components"].append(comp("CapsuleCollider", radius=0.5, height=2.0, center=[0, 0, 0]))
        post["layer"] = OBSTACLE
        posts.append(post)
    gx = sum(x for x, _ in gate_parts) / len(gate_parts)
    gz = sum(z for _, z in gate_parts) / len(gate_parts)
    width = 2 * FENCE_RADIUS * math.sin(GATE_POSTS * math.pi / FENCE_POSTS) + 0.4
    gate = obj(f"{name} Gate", [comp("BoxCollider", size=[width, 1.4, 0.3], center=[0, 0.7, 0])],
               [prim("Bar", "Box", M + "LightWood", [0, 0.45, 0], [width, 0.14, 0.12]),
                prim("Bar", "Box", M + "LightWood", [0, 0.95, 0], [width, 0.14, 0.12]),
                prim("Brace", "Box", M + "Bark", [0, 0.7, 0], [0.12, 0.9, 0.1], rotation=[0, 0, 55])],
               position=[gx, 0, gz], rotation={"euler": [0, 90 - math.degrees(facing), 0]}, layer=GATE)
    inside = []
    for index, (kind, dx, dz) in enumerate(kinds):
        g = make_generator(kind, f"{name} {kind} {index + 1}", cx + dx, cz + dz, index + 7)
        inside.append(g)
        area_generators.append(g)
    content = obj(name, [], inside, active=False)
    fence = obj(f"{name} Fence", [], posts)
    terrain["grounded"] += [gate["id"]] + [g["id"] for g in inside] + [post["id"] for post in posts]
    return fence, gate, content


def quest_chain():
    """The quests as a chain kept between runs: only the first quest not done stands open, a done one shows
    a green flag and takes no one in, and each completion opens a part of the island, gives items, a tool
    or a boost of the board's auto-merge, once."""
    with open(os.path.join(ROOT, "resources", "Data", "Quests.json")) as source:
        designer = json.load(source)["quests"]
    chain = comp("QuestChain", toolsInventory=inventory["id"], display=quest_displays[0]["id"], links=[])
    # The quest is done the moment its items leave the board, so one save holds both.
    take = quest_displays[0]["completeButtonAction"]
    take.insert(1, call(chain, "CommitShownQuest"))
    for quest, spot in zip(designer, quest_spots):
        reward = quest.get("reward", {})
        trigger = next(c for c in spot["components"] if c["type"] == "QuestTrigger")
        flag = prim("Done Flag", "Box", QM + "DoneFlag", [0.9, 1.35, 0.9], [0.55, 0.38, 0.05], rotation=[0, 45, 0],
                    active=False)
        spot["children"].append(flag)
        link = {"quest": trigger["id"], "doneMarker": flag["id"],
                "rewardItems": [{"type": t, "level": level} for t, level in reward.get("items", [])]}
        if "area" in reward:
            gate, content = areas[reward["area"]]
            link.update(area=reward["area"], opens=[content["id"]], closes=[gate["id"]])
        if "tool" in reward:
            link["tool"] = reward["tool"]
        if "autoMergeSeconds" in reward:
            link["autoMergeSeconds"] = reward["autoMergeSeconds"]
        chain["links"].append(link)
        # Completion, 1.5 s after Go: the chain moves on, and the panel of a spot that takes no one in
        # any more goes.
        trigger["info"]["onCompletion"] += [call(chain, "Complete", {"string": quest["name"]}),
                                            call(quest_displays[0], "Hide")]
    write_json("Prefabs/Quests/Materials/DoneFlag.material.json", {"shader": "Lit", "color": "#4CAF50"})
    return [obj("Quest Chain", [chain])]


def build_areas():
    """Every part of the island a quest opens, fenced, before the effects and shadows that every generator
    gets are handed out."""
    made = []
    for name, (centre, kinds) in AREAS.items():
        fence, gate, content = fenced_area(name, centre, kinds)
        areas[name] = (gate, content)
        made += [fence, gate, content]
    return made


areas = {}


def settings():
    """The gear at the top left of the island opens the settings over it: music and sound (kept between
    runs), full screen, quitting, and a close button; a tap on the shade outside the window, Escape or
    the pad's back button close it too. Rows stack from the top in settings_rows order, so another
    setting is one more row there. Also the focus that a gamepad and the keys move over the HUD and the
    board; its confirm opens the board while nothing has the focus."""
    settings_component = comp("SettingsPanel", openedEvent=[], closedEvent=[])

    def label_text(text, size=44):
        return comp("Text", text=text, fontSize=size, color="#1B1B1B", alignment="Center",
                    verticalAlignment="Middle", wrap=False, raycastTarget=False)

    def row_button(name, text, operation, index, color="#F4C542"):
        label = label_text(text)
        button = obj(name, [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[620, 120],
                                 anchoredPosition=[0, -170 - index * 150]),
                            comp("Image", color=color),
                            comp("Button", onClickEvent=[call(audio, "PlayAt", {"string": "Button"}),
                                                         call(settings_component, operation)])],
                     [obj("Label", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), label])])
        return button, label

    settings_rows = [("Music", "Music: On", "ToggleMusic"), ("Sound", "Sound: On", "ToggleSound"),
                     ("Full Screen", "Full screen: Off", "ToggleFullScreen"), ("Quality", "Quality: High", "NextQuality")]
    rows, labels = [], {}
    for index, (name, text, operation) in enumerate(settings_rows):
        button, label = row_button(name + " Button", text, operation, index)
        rows.append(button)
        labels[name] = label
    quit_button, _ = row_button("Quit Button", "Quit", "Quit", len(settings_rows), color="#E88A6B")
    rows.append(quit_button)
    height = 170 + len(rows) * 150 + 40
    close_button = obj("Close Button", [rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], sizeDelta=[96, 96],
                                             anchoredPosition=[-20, -20]),
                                        comp("Image", color="#8BD35B"),
                                        comp("Button", onClickEvent=[call(audio, "PlayAt", {"string": "Button"}),
                                                                     call(settings_component, "Close")])],
                       [obj("Label", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), label_text("X")])])
    title = obj("Title", [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 130],
                               anchoredPosition=[0, -20]), label_text("Settings", 56)])
    window = obj("Settings Window", [rect(sizeDelta=[760, height]), comp("Image", color="#FFF4DC"),
                                     comp("UiPanel", modal=True, closeOnTapOutside=True,
                                          closeEvent=[call(settings_component, "Close")])],
                 [title, *rows, close_button])
    # The shade takes the taps outside the window, so one does not also press what lies behind.
    shade = obj("Shade", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                          comp("Image", color=[0, 0, 0, 0.45])])
    overlay = obj("Settings", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], [shade, window],
                  active=False)
    settings_component.update({"window": overlay["id"], "musicLabel": labels["Music"]["id"],
                               "soundLabel": labels["Sound"]["id"], "fullScreenLabel": labels["Full Screen"]["id"],
                               "qualityLabel": labels["Quality"]["id"]})
    gear = obj("Settings Button", [rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], sizeDelta=[150, 150],
                                        anchoredPosition=[40, -60]),
                                   comp("Image", sprite="Sprites/Island/Disc", color="#F4C542"),
                                   comp("Button", onClickEvent=[call(audio, "PlayAt", {"string": "Button"}),
                                                                call(settings_component, "Open")])],
               [obj("Gear", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-40, -40]),
                             comp("Image", sprite="Sprites/Island/Gear", color="#1B1B1B", raycastTarget=False)])])
    hud["children"] += [gear, overlay]
    panel["islandOnly"].append(gear["id"])
    board_click = next(c for c in board_button["components"] if c["type"] == "Button")
    navigator = comp("HudFocusNavigator", confirmFallback=board_click["id"])
    return [obj("Settings Panel", [settings_component]), obj("Focus", [navigator])]


target_choosers = []
island_sound()
first_minutes()
# Before the camera's safe area takes the HUD's children in.
settings_objects = settings()
# Both before the camera's safe area, which takes the HUD's children in as they are by then.
combat_objects = enemy_camp()
area_objects = build_areas()
blob_shadows()
quest_displays = []
quest_spots = quests()
chain_objects = quest_chain()
camera_extras = touch_camera()
guided_start()
fade_and_numbers = cover_damage_and_death()
quiet_item_triggers()

objects = [camera_object, sun, environment, island, *generator_objects, player, pickaxe, items_parent, harvest,
           bubbles, audio_object, hud, anchor, board, panel_object, event_system, *combat_objects, *area_objects, *quest_spots, *chain_objects,
           *camera_extras, *settings_objects, *fade_and_numbers]


def resolve(value):
    """Swaps the placeholders for the ids they name."""
    names = {"AUDIO": audio, "ANIMATOR": animator, "JOYSTICK": joystick, "BODY": body}
    names = {k: (None if c["type"] in PENDING else c["id"]) for k, c in names.items()}
    if isinstance(value, dict):
        return {k: resolve(v) for k, v in value.items()}
    if isinstance(value, list):
        return [resolve(v) for v in value]
    if isinstance(value, str) and value in names:
        return names[value]
    return value


if SCALE == 1:
    write_resource_item_template()
scene = strip(resolve({"objects": objects}))
with open(OUT, "w") as out:
    json.dump(scene, out, separators=(",", ":"))
    out.write("\n")
print(f"wrote {OUT}: {len(generator_objects)} generators" + (f", without {sorted(PENDING)}" if PENDING else ""))
