/*
 * Builds the 3D models of the game's items and resource generators out of primitive shapes, and
 * writes models and materials as JSON files. ItemModel and GeneratorModel pick a builder by type
 * and get back a flat list of parts, each with a mesh, a material name, a position, a rotation and
 * a scale. WriteTemplate turns such a list into one root object with a child for each part. Parts
 * refer to materials by name only, so a name used in a builder needs its entry in Materials, and
 * WriteMaterial has to write that entry where the parts look for it. Nothing here checks that the
 * names match.
 */
#include "tools/item_assets/Models.h"

#include <cmath>
#include <fstream>

#include "engine/reflect/Json.h"

namespace models {

namespace {

using glm::vec3;

Part Cylinder(std::string name, std::string material, vec3 position, float diameter, float length,
              vec3 euler = vec3(0.0f)) {
    // The primitive is 2 m tall.
    return {std::move(name), "Cylinder", std::move(material),
            position,        euler,      {diameter, length * 0.5f, diameter}};
}
// The size is the full width on each axis and goes into the scale unchanged, so uneven values give
// a flattened ball such as a leaf or a cap.
Part Ball(std::string name, std::string material, vec3 position, vec3 size, vec3 euler = vec3(0.0f)) {
    return {std::move(name), "Sphere", std::move(material), position, euler, size};
}
// As with Ball, the size is the full width on each axis. A block of height 0.1 that stands on the
// ground therefore needs its position at y 0.05.
Part Block(std::string name, std::string material, vec3 position, vec3 size, vec3 euler = vec3(0.0f)) {
    return {std::move(name), "Box", std::move(material), position, euler, size};
}
// The height is used as the scale without halving, unlike the length of a Cylinder. The position
// is again the middle, and the tip points up unless the rotation turns it.
Part Spike(std::string name, std::string material, vec3 position, float diameter, float height,
           vec3 euler = vec3(0.0f)) {
    return {std::move(name), "Cone", std::move(material), position, euler, {diameter, height, diameter}};
}

// A bone lying along x: a shaft and two knobs at each end.
void AddBone(std::vector<Part>& parts, vec3 centre, float length, float thickness, float yaw) {
    // These two vectors are the x and z axes after a turn by yaw about y, so the knobs follow the
    // turned shaft. For yaw 20, along is about (0.94, 0, -0.34) and across about (0.34, 0, 0.94).
    // This relies on the shaft's 90 about z laying it on x before yaw turns it; in the other order
    // yaw would only spin the cylinder about its own axis.
    float radians = glm::radians(yaw);
    vec3 along(std::cos(radians), 0.0f, -std::sin(radians));
    vec3 across(-along.z, 0.0f, along.x);
    parts.push_back(Cylinder("Shaft", "Bone", centre, thickness, length, {0, yaw, 90}));
    // Knobs are centred on the shaft's ends, half a thickness to either side. With thickness 0.05
    // they are 0.065 wide and 0.05 apart, so each pair overlaps and reads as one forked end. They
    // also make the whole bone longer than length by 1.3 thicknesses.
    for (float end : {-0.5f, 0.5f})
        for (float side : {-1.0f, 1.0f})
            parts.push_back(Ball("Knob", "Bone",
                                 centre + along * (length * end) + across * (thickness * 0.5f * side),
                                 vec3(thickness * 1.3f)));
}

// The foot is the point on the ground, not the middle, and every measure is multiplied by size, so
// the proportions stay the same for any size.
void AddToadstool(std::vector<Part>& parts, vec3 foot, float size, const std::string& cap, bool spots) {
    parts.push_back(
        Cylinder("Stem", "MushroomStem", foot + vec3(0, 0.12f * size, 0), 0.1f * size, 0.24f * size));
    // At size 1 the stem reaches y 0.24 and the cap spans 0.17 to 0.35, so the stem's top is
    // hidden inside the cap and no gap shows.
    parts.push_back(
        Ball("Cap", cap, foot + vec3(0, 0.26f * size, 0), {0.34f * size, 0.18f * size, 0.34f * size}));
    // The offsets are for size 1 and lie near the cap's surface: the middle one at y 0.35 is
    // exactly its top, so half of that spot sticks out. Changing the cap's shape means moving
    // these too.
    if (spots)
        for (vec3 spot : {vec3{0.08f, 0.32f, 0.06f}, vec3{-0.07f, 0.33f, -0.05f}, vec3{0.0f, 0.35f, 0.0f},
                          vec3{-0.05f, 0.31f, 0.1f}})
            parts.push_back(Ball("Spot", "White", foot + spot * size, vec3(0.05f * size)));
}

// The centre is that of the main ball, so a berry lying on the ground has to be raised by the
// caller.
void AddDrupeBerry(std::vector<Part>& parts, vec3 centre, float size) {
    parts.push_back(Ball("Berry", "YellowBerry", centre, vec3(size)));
    // Six smaller balls stand 60 degrees apart around the main one. The factor 0.42 scales the
    // whole offset, the lift of 0.15 included, so at size 0.1 the ring has radius 0.042 and sits
    // only 0.0063 above the centre.
    for (int i = 0; i < 6; ++i) {
        float angle = glm::radians(60.0f * static_cast<float>(i));
        parts.push_back(Ball("Drupelet", "YellowBerry",
                             centre + vec3(std::cos(angle), 0.15f, std::sin(angle)) * size * 0.42f,
                             vec3(size * 0.45f)));
    }
    // The cone spans 0.425 to 0.675 of the size above the centre, so its base is sunk in the ball,
    // whose top is at 0.5.
    parts.push_back(Spike("Husk", "Leaf", centre + vec3(0, size * 0.55f, 0), size * 0.6f, size * 0.25f));
}

// The centre is the middle of the lower cone, not of the whole gem, which reaches 0.35 of the size
// below it and 0.46 above.
void AddCutGem(std::vector<Part>& parts, vec3 centre, float size) {
    // Turning the cone by 180 about x points its tip down and puts its wide base on top, where the
    // crown sits. The base is at 0.35 of the size and the crown starts at 0.34, so the two overlap
    // slightly.
    parts.push_back(Spike("Pavilion", "Ruby", centre, size, size * 0.7f, {180, 0, 0}));
    parts.push_back(Cylinder("Crown", "Ruby", centre + vec3(0, size * 0.4f, 0), size * 0.8f, size * 0.12f));
}

// Levels count from 0, and the last one is the default case, so the six levels listed in
// ItemCatalog are 0 to 5. A level out of range, even a negative one, gives the last model instead
// of an error. The other item builders work the same way, so a new level needs a case here as well
// as a higher count in the catalog.
std::vector<Part> Wood(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            p.push_back(Cylinder("Twig", "Bark", {0, 0.03f, 0}, 0.04f, 0.4f, {0, 20, 80}));
            p.push_back(Ball("Leaf", "Leaf", {0.15f, 0.05f, -0.05f}, {0.1f, 0.02f, 0.06f}, {0, 20, 0}));
            break;
        case 1:
            p.push_back(Cylinder("Branch", "Bark", {0, 0.05f, 0}, 0.07f, 0.6f, {0, 20, 80}));
            p.push_back(Cylinder("Fork", "Bark", {0.08f, 0.05f, 0.1f}, 0.045f, 0.25f, {90, 0, 30}));
            // Each leaf takes its yaw from its own x, which turns them differently without more
            // constants: 0.28 gives 56 degrees, 0.1 gives 20 and -0.2 gives -40.
            for (vec3 at : {vec3{0.28f, 0.08f, -0.1f}, vec3{0.1f, 0.07f, 0.22f}, vec3{-0.2f, 0.06f, 0.08f}})
                p.push_back(Ball("Leaf", "Leaf", at, {0.12f, 0.03f, 0.07f}, {0, at.x * 200.0f, 0}));
            break;
        case 2:
            p.push_back(Cylinder("Log", "Bark", {0, 0.12f, 0}, 0.24f, 0.6f, {0, 0, 90}));
            // The log ends at x 0.3 and the disc spans 0.297 to 0.307, so the pale wood stands
            // just proud of the bark. Two faces in the same plane would flicker.
            for (float x : {-0.302f, 0.302f})
                p.push_back(Cylinder("End", "LightWood", {x, 0.12f, 0}, 0.2f, 0.01f, {0, 0, 90}));
            break;
        case 3:
            for (vec3 at : {vec3{0, 0.12f, -0.13f}, vec3{0, 0.12f, 0.13f}, vec3{0, 0.34f, 0}}) {
                p.push_back(Cylinder("Log", "Bark", at, 0.24f, 0.65f, {0, 0, 90}));
                for (float x : {-0.327f, 0.327f})
                    p.push_back(Cylinder("End", "LightWood", at + vec3(x, 0, 0), 0.2f, 0.01f, {0, 0, 90}));
            }
            break;
        case 4:
            // Planks are 0.06 thick and 0.065 apart, which leaves a thin gap between them. The
            // heights are 0.03, 0.095, 0.16 and 0.225, and the yaw alternates between -4 and 4
            // degrees so the stack looks laid by hand.
            for (int i = 0; i < 4; ++i) {
                float y = 0.03f + 0.065f * static_cast<float>(i);
                p.push_back(Block("Plank", "LightWood", {0, y, 0}, {0.7f, 0.06f, 0.18f},
                                  {0, static_cast<float>((i % 2) * 2 - 1) * 4.0f, 0}));
            }
            // The strap is a solid block through the whole stack. It shows only because it is
            // larger: 0.28 tall against the planks' top at 0.255, and 0.2 deep against their 0.18.
            p.push_back(Block("Strap", "Rope", {0, 0.14f, 0}, {0.05f, 0.28f, 0.2f}));
            break;
        default:
            p.push_back(Block("Crate", "LightWood", {0, 0.28f, 0}, vec3(0.56f)));
            // The lower beams span y 0 to 0.06 and the upper ones 0.52 to 0.58. Both reach z 0.3,
            // past the crate's face at 0.28, so they stand out as a frame.
            for (float y : {0.02f, 0.54f})
                for (float z : {-0.27f, 0.27f})
                    p.push_back(Block("Beam", "Bark", {0, y + 0.01f, z}, {0.6f, 0.06f, 0.06f}));
            // At 45 degrees a strip 0.72 long and 0.06 wide covers about 0.55 in x and y, just
            // within the crate's 0.56 face. It spans z 0.275 to 0.295, so it rises from the face
            // but stays behind the front of the beams.
            for (float z : {-0.285f, 0.285f})
                p.push_back(Block("Brace", "Bark", {0, 0.28f, z}, {0.72f, 0.06f, 0.02f}, {0, 0, 45}));
            break;
    }
    return p;
}

std::vector<Part> Stone(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            p.push_back(Ball("Pebble", "Stone", {0, 0.04f, 0}, {0.16f, 0.09f, 0.12f}));
            break;
        case 1:
            p.push_back(Ball("Rock", "Stone", {0, 0.11f, 0}, {0.34f, 0.24f, 0.28f}, {10, 30, 5}));
            p.push_back(
                Block("Facet", "StoneLight", {0.03f, 0.16f, 0.02f}, {0.18f, 0.12f, 0.16f}, {20, 40, 15}));
            break;
        case 2:
            p.push_back(Ball("Rock", "Stone", {-0.14f, 0.1f, 0}, {0.28f, 0.2f, 0.24f}, {0, 20, 0}));
            p.push_back(
                Ball("Rock", "StoneDark", {0.15f, 0.09f, 0.05f}, {0.24f, 0.18f, 0.22f}, {0, -30, 10}));
            p.push_back(Ball("Rock", "StoneLight", {0, 0.24f, 0.02f}, {0.22f, 0.16f, 0.2f}, {5, 60, 0}));
            break;
        case 3:
            p.push_back(Ball("Boulder", "Stone", {0, 0.26f, 0}, {0.66f, 0.52f, 0.58f}, {0, 25, 0}));
            p.push_back(Ball("Moss", "Moss", {-0.05f, 0.49f, 0}, {0.34f, 0.08f, 0.3f}));
            break;
        case 4:
            // Bricks are 0.2 wide at a pitch of 0.21, leaving joints of 0.01. The row above is
            // shifted by half a pitch, 0.105, and rows are 0.105 apart for a height of 0.1.
            for (float x : {-0.21f, 0.0f, 0.21f})
                p.push_back(Block("Brick", "StoneLight", {x, 0.05f, 0}, {0.2f, 0.1f, 0.14f}));
            for (float x : {-0.105f, 0.105f})
                p.push_back(Block("Brick", "StoneLight", {x, 0.155f, 0}, {0.2f, 0.1f, 0.14f}));
            p.push_back(Block("Brick", "StoneLight", {0, 0.26f, 0}, {0.2f, 0.1f, 0.14f}));
            break;
        default:
            // The three parts meet exactly: the base ends at y 0.08, the shaft runs from there to
            // 0.6, and the capital from 0.6 to 0.68. A change to one height has to move the parts
            // above it.
            p.push_back(Block("Base", "StoneLight", {0, 0.04f, 0}, {0.36f, 0.08f, 0.36f}));
            p.push_back(Cylinder("Shaft", "StoneLight", {0, 0.34f, 0}, 0.24f, 0.52f));
            p.push_back(Block("Capital", "StoneLight", {0, 0.64f, 0}, {0.34f, 0.08f, 0.34f}));
            break;
    }
    return p;
}

std::vector<Part> Coal(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            p.push_back(Block("Crumb", "Coal", {-0.04f, 0.03f, 0}, vec3(0.07f), {30, 20, 10}));
            p.push_back(Block("Crumb", "Coal", {0.05f, 0.025f, 0.03f}, vec3(0.05f), {10, 50, 40}));
            break;
        case 1:
            p.push_back(Block("Lump", "Coal", {0, 0.1f, 0}, {0.2f, 0.17f, 0.18f}, {25, 35, 15}));
            p.push_back(Block("Lump", "Coal", {0.04f, 0.12f, 0.02f}, {0.16f, 0.16f, 0.16f}, {50, 10, 40}));
            break;
        case 2:
            // The lumps are equal cubes on a ring of radius 0.15. Their rotation grows with the
            // index, for example (40, 70, 10) for the third, so they don't look like copies.
            for (int i = 0; i < 6; ++i) {
                float angle = glm::radians(60.0f * static_cast<float>(i));
                p.push_back(Block("Lump", "Coal", {0.15f * std::cos(angle), 0.07f, 0.15f * std::sin(angle)},
                                  vec3(0.13f), {20.0f * i, 35.0f * i, 10.0f}));
            }
            p.push_back(Block("Lump", "Coal", {0, 0.18f, 0}, vec3(0.15f), {30, 45, 20}));
            break;
        case 3:
            p.push_back(Cylinder("Bucket", "Iron", {0, 0.15f, 0}, 0.34f, 0.3f));
            for (vec3 at : {vec3{-0.07f, 0.31f, 0}, vec3{0.07f, 0.32f, 0.04f}, vec3{0, 0.33f, -0.07f}})
                p.push_back(Block("Lump", "Coal", at, vec3(0.1f), {at.x * 300.0f, 30, 20}));
            for (float x : {-0.09f, 0.09f})
                p.push_back(
                    Cylinder("Handle", "Iron", {x, 0.38f, 0}, 0.015f, 0.2f, {0, 0, x > 0 ? -35.0f : 35.0f}));
            break;
        default:
            p.push_back(Block("Cart", "RustIron", {0, 0.2f, 0}, {0.6f, 0.24f, 0.36f}));
            // The 90 about x turns the wheel's axis from y to z, so it rolls along the cart's
            // length. Its centre is at half its diameter, 0.07, so the wheel touches the ground.
            for (float x : {-0.2f, 0.2f})
                for (float z : {-0.19f, 0.19f})
                    p.push_back(Cylinder("Wheel", "Iron", {x, 0.07f, z}, 0.14f, 0.04f, {90, 0, 0}));
            // Lumps run along x from -0.2 to 0.2 and alternate between z -0.04 and 0.04, in a
            // zigzag over the cart's top at y 0.32.
            for (int i = 0; i < 5; ++i)
                p.push_back(Block("Lump", "Coal", {-0.2f + 0.1f * i, 0.35f, (i % 2) * 0.08f - 0.04f},
                                  vec3(0.12f), {15.0f * i, 40.0f * i, 25}));
            break;
    }
    return p;
}

std::vector<Part> Gold(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            p.push_back(Ball("Fleck", "Gold", {0, 0.03f, 0}, {0.07f, 0.05f, 0.06f}));
            break;
        case 1:
            for (vec3 at : {vec3{0, 0.07f, 0}, vec3{0.06f, 0.06f, 0.03f}, vec3{-0.05f, 0.06f, -0.02f}})
                p.push_back(Ball("Nugget", "Gold", at, vec3(0.11f)));
            break;
        case 2:
            p.push_back(Block("Bar", "Gold", {0, 0.05f, 0}, {0.32f, 0.1f, 0.15f}));
            break;
        case 3:
            // Two bars lie side by side with 0.03 between them. The third sits on their tops at y
            // 0.1 and is turned by 90 degrees, so its length of 0.32 bridges both.
            for (float z : {-0.09f, 0.09f})
                p.push_back(Block("Bar", "Gold", {0, 0.05f, z}, {0.32f, 0.1f, 0.15f}));
            p.push_back(Block("Bar", "Gold", {0, 0.15f, 0}, {0.32f, 0.1f, 0.15f}, {0, 90, 0}));
            break;
        default:
            p.push_back(Cylinder("Band", "Gold", {0, 0.06f, 0}, 0.4f, 0.12f));
            // Points stand every 72 degrees and start at y 0.11, just inside the band's top at
            // 0.12, so no gap shows. The factor 1.1 moves the jewels out from radius 0.18 to
            // 0.198, almost at the band's surface of 0.2, so about half of each one shows.
            for (int i = 0; i < 5; ++i) {
                float angle = glm::radians(72.0f * static_cast<float>(i));
                vec3 at(0.18f * std::cos(angle), 0.17f, 0.18f * std::sin(angle));
                p.push_back(Spike("Point", "Gold", at, 0.09f, 0.12f));
                p.push_back(Ball("Jewel", "Ruby", vec3(at.x * 1.1f, 0.06f, at.z * 1.1f), vec3(0.04f)));
            }
            break;
    }
    return p;
}

std::vector<Part> RedBerry(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            p.push_back(Ball("Berry", "RedBerry", {0, 0.07f, 0}, vec3(0.14f)));
            p.push_back(Cylinder("Stem", "Bark", {0, 0.16f, 0}, 0.015f, 0.06f));
            p.push_back(Ball("Leaf", "Leaf", {0.04f, 0.18f, 0}, {0.08f, 0.015f, 0.04f}));
            break;
        case 1:
            for (vec3 at : {vec3{-0.08f, 0.06f, 0}, vec3{0.08f, 0.06f, 0.02f}, vec3{0, 0.06f, 0.1f}})
                p.push_back(Ball("Berry", "RedBerry", at, vec3(0.12f)));
            p.push_back(Cylinder("Stem", "Bark", {0, 0.14f, 0.03f}, 0.015f, 0.2f, {0, 0, 90}));
            p.push_back(Ball("Leaf", "Leaf", {0.1f, 0.15f, 0.03f}, {0.1f, 0.015f, 0.05f}));
            break;
        case 2:
            p.push_back(Cylinder("Basket", "Basket", {0, 0.08f, 0}, 0.44f, 0.16f));
            for (int i = 0; i < 7; ++i) {
                float angle = glm::radians(51.0f * static_cast<float>(i));
                // The last of the seven berries gets radius 0 and fills the middle of the ring.
                float r = i == 6 ? 0.0f : 0.12f;
                p.push_back(
                    Ball("Berry", "RedBerry", {r * std::cos(angle), 0.18f, r * std::sin(angle)}, vec3(0.1f)));
            }
            break;
        default:
            p.push_back(Cylinder("Crust", "Crust", {0, 0.04f, 0}, 0.5f, 0.08f));
            p.push_back(Cylinder("Filling", "RedBerry", {0, 0.082f, 0}, 0.42f, 0.01f));
            // Each pass adds one strip in either direction. The two directions differ by 0.002 in
            // height, so the tops don't share a plane where strips cross.
            for (float offset : {-0.1f, 0.0f, 0.1f}) {
                p.push_back(Block("Lattice", "Crust", {offset, 0.09f, 0}, {0.04f, 0.015f, 0.42f}));
                p.push_back(Block("Lattice", "Crust", {0, 0.092f, offset}, {0.42f, 0.015f, 0.04f}));
            }
            break;
    }
    return p;
}

std::vector<Part> YellowBerry(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            AddDrupeBerry(p, {0, 0.07f, 0}, 0.12f);
            break;
        case 1:
            for (vec3 at : {vec3{-0.08f, 0.06f, 0}, vec3{0.08f, 0.06f, 0.02f}, vec3{0, 0.07f, 0.1f}})
                AddDrupeBerry(p, at, 0.1f);
            p.push_back(Ball("Leaf", "Leaf", {0, 0.02f, -0.08f}, {0.2f, 0.015f, 0.1f}));
            break;
        case 2:
            p.push_back(Cylinder("Bowl", "Bowl", {0, 0.06f, 0}, 0.42f, 0.12f));
            for (vec3 at : {vec3{-0.08f, 0.15f, 0}, vec3{0.08f, 0.15f, 0.03f}, vec3{0, 0.15f, -0.09f},
                            vec3{0.01f, 0.2f, 0.01f}})
                AddDrupeBerry(p, at, 0.08f);
            break;
        default:
            // The jam is narrower than the jar and lies wholly within its height, so it is seen
            // through the glass, whose material is the transparent one. The lid starts at y 0.255,
            // slightly below the jar's rim at 0.26.
            p.push_back(Cylinder("Jar", "Glass", {0, 0.13f, 0}, 0.22f, 0.26f));
            p.push_back(Cylinder("Jam", "Jam", {0, 0.11f, 0}, 0.2f, 0.2f));
            p.push_back(Cylinder("Lid", "Cloth", {0, 0.27f, 0}, 0.26f, 0.03f));
            break;
    }
    return p;
}

std::vector<Part> PurpleBerry(int level) {
    std::vector<Part> p;
    // Appends to the list captured by reference, a ball and the small crown on it. The crown
    // starts at 0.42 of the size above the centre, inside the ball, and ends just above its top.
    auto berry = [&](vec3 at, float size) {
        p.push_back(Ball("Berry", "PurpleBerry", at, vec3(size)));
        p.push_back(
            Spike("Crown", "PurpleBerryDark", at + vec3(0, size * 0.48f, 0), size * 0.3f, size * 0.12f));
    };
    switch (level) {
        case 0:
            berry({0, 0.07f, 0}, 0.14f);
            break;
        case 1:
            // The rows hold three, two and one berries, each row shifted by half the pitch of
            // 0.09, which makes a hanging bunch. Berries are 0.1 wide, so neighbours in a row
            // overlap a little.
            for (vec3 at : {vec3{-0.09f, 0.22f, 0}, vec3{0, 0.22f, 0}, vec3{0.09f, 0.22f, 0},
                            vec3{-0.045f, 0.14f, 0}, vec3{0.045f, 0.14f, 0}, vec3{0, 0.06f, 0}})
                berry(at, 0.1f);
            p.push_back(Cylinder("Stem", "Bark", {0, 0.31f, 0}, 0.015f, 0.08f));
            break;
        case 2:
            p.push_back(Cylinder("Pot", "Clay", {0, 0.1f, 0}, 0.34f, 0.2f));
            for (vec3 at : {vec3{-0.07f, 0.22f, 0}, vec3{0.07f, 0.22f, 0.02f}, vec3{0, 0.22f, -0.08f},
                            vec3{0.0f, 0.27f, 0.0f}})
                berry(at, 0.09f);
            break;
        default:
            p.push_back(Cylinder("Glass", "Glass", {0, 0.14f, 0}, 0.2f, 0.28f));
            p.push_back(Cylinder("Juice", "Juice", {0, 0.11f, 0}, 0.18f, 0.2f));
            p.push_back(Cylinder("Straw", "White", {0.03f, 0.28f, 0}, 0.02f, 0.24f, {0, 0, -15}));
            break;
    }
    return p;
}

std::vector<Part> Bone(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            AddBone(p, {0, 0.03f, 0}, 0.2f, 0.05f, 20);
            break;
        case 1:
            AddBone(p, {0, 0.05f, 0}, 0.4f, 0.08f, 30);
            break;
        case 2:
            // The bones cross at yaw 40 and -40. Their middles are 0.06 apart for a thickness of
            // 0.07, so they touch, and the rope's centre at y 0.07 is halfway between them.
            AddBone(p, {0, 0.04f, 0}, 0.4f, 0.07f, 40);
            AddBone(p, {0, 0.1f, 0}, 0.4f, 0.07f, -40);
            p.push_back(Cylinder("Rope", "Rope", {0, 0.07f, 0}, 0.1f, 0.06f));
            break;
        default:
            p.push_back(Ball("Skull", "Bone", {0, 0.18f, 0}, {0.3f, 0.28f, 0.32f}));
            p.push_back(Block("Jaw", "Bone", {0, 0.07f, 0.05f}, {0.18f, 0.1f, 0.2f}));
            // The eyes borrow the coal material for its dark colour. Their centres are close to
            // the skull's surface on the +z side, which makes that the front of the model.
            for (float x : {-0.06f, 0.06f}) p.push_back(Ball("Eye", "Coal", {x, 0.19f, 0.14f}, vec3(0.07f)));
            break;
    }
    return p;
}

std::vector<Part> Mushroom(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            AddToadstool(p, {0, 0, 0}, 0.6f, "MushroomBrown", false);
            break;
        case 1:
            AddToadstool(p, {0, 0, 0}, 1.0f, "MushroomRed", true);
            break;
        case 2:
            p.push_back(Ball("Grass", "Leaf", {0, 0.01f, 0}, {0.5f, 0.03f, 0.4f}));
            AddToadstool(p, {0, 0, 0}, 1.0f, "MushroomRed", true);
            AddToadstool(p, {-0.16f, 0, 0.06f}, 0.6f, "MushroomRed", true);
            AddToadstool(p, {0.15f, 0, -0.05f}, 0.7f, "MushroomBrown", false);
            break;
        default:
            // A toadstool as a house, with its own proportions instead of those of AddToadstool.
            // The door is centred at z 0.15, the stem's radius, so half of its thickness stands
            // out; moving it inwards would bury it.
            p.push_back(Ball("Grass", "Leaf", {0, 0.01f, 0}, {0.8f, 0.03f, 0.7f}));
            p.push_back(Cylinder("Stem", "MushroomStem", {0, 0.2f, 0}, 0.3f, 0.4f));
            p.push_back(Ball("Cap", "MushroomRed", {0, 0.45f, 0}, {0.8f, 0.36f, 0.8f}));
            for (vec3 at : {vec3{0.2f, 0.56f, 0.12f}, vec3{-0.18f, 0.57f, -0.1f}, vec3{0, 0.62f, 0},
                            vec3{-0.1f, 0.53f, 0.25f}, vec3{0.22f, 0.52f, -0.18f}})
                p.push_back(Ball("Spot", "White", at, vec3(0.09f)));
            p.push_back(Block("Door", "Bark", {0, 0.08f, 0.15f}, {0.09f, 0.16f, 0.02f}));
            p.push_back(Cylinder("Window", "Glass", {0.08f, 0.24f, 0.14f}, 0.06f, 0.02f, {90, 0, 0}));
            break;
    }
    return p;
}

std::vector<Part> Ruby(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            p.push_back(Spike("Shard", "Ruby", {0, 0.05f, 0}, 0.06f, 0.12f, {15, 0, 20}));
            break;
        case 1:
            p.push_back(Ball("Rough", "Ruby", {0, 0.07f, 0}, {0.15f, 0.12f, 0.13f}, {10, 30, 0}));
            p.push_back(Spike("Point", "Ruby", {0.03f, 0.13f, 0}, 0.08f, 0.1f, {0, 0, -20}));
            break;
        case 2:
            AddCutGem(p, {0, 0.1f, 0}, 0.2f);
            break;
        case 3:
            p.push_back(Ball("Rock", "StoneDark", {0, 0.04f, 0}, {0.4f, 0.1f, 0.34f}));
            p.push_back(Spike("Crystal", "Ruby", {0, 0.2f, 0}, 0.1f, 0.32f));
            p.push_back(Spike("Crystal", "Ruby", {-0.1f, 0.14f, 0.02f}, 0.08f, 0.22f, {0, 0, 25}));
            p.push_back(Spike("Crystal", "Ruby", {0.1f, 0.13f, -0.02f}, 0.07f, 0.2f, {0, 0, -25}));
            break;
        default:
            // The band is a solid disc set on edge by the 90 about x, with its top at y 0.27. The
            // gem's tip reaches down to about 0.268, so it just touches the band.
            p.push_back(Cylinder("Band", "Gold", {0, 0.14f, 0}, 0.26f, 0.05f, {90, 0, 0}));
            AddCutGem(p, {0, 0.31f, 0}, 0.12f);
            break;
    }
    return p;
}

std::vector<Part> Coconut(int level) {
    std::vector<Part> p;
    switch (level) {
        case 0:
            p.push_back(Ball("Coconut", "Coconut", {0, 0.14f, 0}, {0.3f, 0.28f, 0.28f}));
            break;
        case 1:
            for (float x : {-0.13f, 0.13f}) {
                p.push_back(Ball("Half", "Coconut", {x, 0.05f, 0}, {0.24f, 0.12f, 0.24f}));
                p.push_back(Cylinder("Flesh", "CoconutFlesh", {x, 0.11f, 0}, 0.2f, 0.005f));
            }
            break;
        case 2:
            for (vec3 at : {vec3{-0.12f, 0.12f, 0}, vec3{0.12f, 0.12f, 0.02f}, vec3{0, 0.3f, 0}})
                p.push_back(Ball("Coconut", "Coconut", at, vec3(0.24f)));
            // Each frond runs 0.3 to both sides of the middle, so three strips at 120 degrees show
            // six leaf ends, 60 degrees apart.
            for (float yaw : {0.0f, 120.0f, 240.0f})
                p.push_back(Block("Frond", "Leaf", {0, 0.42f, 0}, {0.6f, 0.01f, 0.1f}, {0, yaw, 15}));
            break;
        default:
            p.push_back(Ball("Cup", "Coconut", {0, 0.12f, 0}, {0.32f, 0.24f, 0.32f}));
            p.push_back(Cylinder("Flesh", "CoconutFlesh", {0, 0.22f, 0}, 0.26f, 0.01f));
            p.push_back(Cylinder("Straw", "RedBerry", {0.05f, 0.32f, 0}, 0.02f, 0.26f, {0, 0, -20}));
            // The stick's upper end is at about (-0.09, 0.47), and the umbrella is placed there
            // with the same roll of 15 degrees. Changing the lean or the length means moving the
            // umbrella too.
            p.push_back(Cylinder("Stick", "Bark", {-0.06f, 0.34f, 0}, 0.01f, 0.26f, {0, 0, 15}));
            p.push_back(Spike("Umbrella", "Cloth", {-0.09f, 0.48f, 0}, 0.2f, 0.06f, {0, 0, 15}));
            break;
    }
    return p;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A part finds its material by the name in the first column, so renaming one means
// changing the builders that use it. Glass is the one entry that sets the transparent flag.
const std::vector<MaterialSpec>& Materials() {
    static const std::vector<MaterialSpec> materials = {
        {"Bark", "#8B5A2B"},
        {"LightWood", "#D9A066"},
        {"Leaf", "#5FA83A"},
        {"Rope", "#B08850"},
        {"Stone", "#9AA0A6"},
        {"StoneLight", "#C3C8CD"},
        {"StoneDark", "#6B7178"},
        {"Moss", "#6DAA45"},
        {"Coal", "#2B2C31"},
        {"Iron", "#9AA2AB"},
        {"RustIron", "#8A5A35"},
        {"IronOre", "#B5653A"},
        {"Gold", "#F2B01E"},
        {"RedBerry", "#D62839"},
        {"YellowBerry", "#F5C518"},
        {"PurpleBerry", "#7B3FA0"},
        {"PurpleBerryDark", "#3E1F52"},
        {"Bone", "#F1E8D0"},
        {"MushroomRed", "#D7372B"},
        {"MushroomBrown", "#A0683A"},
        {"MushroomStem", "#F3E6CC"},
        {"White", "#FAFAFA"},
        {"Ruby", "#D0103A"},
        {"Coconut", "#7A4A25"},
        {"CoconutFlesh", "#FBF7EE"},
        {"Basket", "#C08A4E"},
        {"Crust", "#E0A456"},
        {"Bowl", "#3F7CC4"},
        {"Clay", "#C96A3B"},
        {"Jam", "#F5B700"},
        {"Juice", "#6A2C91"},
        {"Cloth", "#D94B4B"},
        {"Glass", "#D8ECFF80", true},
    };
    return materials;
}

// Passes the level on unchecked, so the builder's default case decides what an out-of-range level
// gives. The switch has no default, which lets the compiler warn when a new item type is left out.
std::vector<Part> ItemModel(ResourceItemType type, int level) {
    switch (type) {
        case ResourceItemType::Wood:
            return Wood(level);
        case ResourceItemType::Stone:
            return Stone(level);
        case ResourceItemType::Coal:
            return Coal(level);
        case ResourceItemType::Gold:
            return Gold(level);
        case ResourceItemType::RedBerry:
            return RedBerry(level);
        case ResourceItemType::Bone:
            return Bone(level);
        case ResourceItemType::Mushroom:
            return Mushroom(level);
        case ResourceItemType::Ruby:
            return Ruby(level);
        case ResourceItemType::YellowBerry:
            return YellowBerry(level);
        case ResourceItemType::Coconut:
            return Coconut(level);
        case ResourceItemType::PurpleBerry:
            return PurpleBerry(level);
        case ResourceItemType::Undefined:
            break;
    }
    // Undefined, or a value outside the enum, ends here with an empty list, which WriteTemplate
    // would write as a root without children.
    return {};
}

// Generators have no levels and are far larger than the items: the tree is 2.75 tall, the wooden
// crate under 0.6. Undefined gives an empty list.
std::vector<Part> GeneratorModel(ResourceGeneratorType type) {
    std::vector<Part> p;
    switch (type) {
        case ResourceGeneratorType::Tree:
            p.push_back(Cylinder("Trunk", "Bark", {0, 0.9f, 0}, 0.4f, 1.8f));
            p.push_back(Ball("Crown", "Leaf", {0, 2.1f, 0}, {1.6f, 1.3f, 1.6f}));
            p.push_back(Ball("Crown", "Leaf", {0.45f, 1.7f, 0.2f}, {0.9f, 0.8f, 0.9f}));
            p.push_back(Ball("Crown", "Leaf", {-0.4f, 1.75f, -0.25f}, {0.9f, 0.8f, 0.9f}));
            break;
        case ResourceGeneratorType::StoneDeposit:
            p.push_back(Ball("Rock", "Stone", {0, 0.45f, 0}, {1.4f, 1.0f, 1.2f}, {0, 20, 0}));
            p.push_back(Ball("Rock", "StoneDark", {0.6f, 0.3f, 0.3f}, {0.8f, 0.6f, 0.7f}, {0, -30, 10}));
            p.push_back(Ball("Rock", "StoneLight", {-0.55f, 0.25f, 0.25f}, {0.6f, 0.5f, 0.6f}));
            break;
        case ResourceGeneratorType::IronDeposit:
            p.push_back(Ball("Rock", "StoneDark", {0, 0.45f, 0}, {1.4f, 1.0f, 1.2f}, {0, 20, 0}));
            // As with the leaves in Wood, the first angle comes from x, so the lumps of ore tilt
            // differently: 0.3 gives 27 degrees and -0.35 gives -31.5.
            for (vec3 at : {vec3{0.3f, 0.75f, 0.35f}, vec3{-0.35f, 0.6f, 0.4f}, vec3{0.5f, 0.4f, -0.2f},
                            vec3{-0.1f, 0.9f, -0.2f}})
                p.push_back(Block("Ore", "Coal", at, vec3(0.26f), {at.x * 90.0f, 30, 20}));
            break;
        case ResourceGeneratorType::GoldDeposit:
            p.push_back(Ball("Rock", "Stone", {0, 0.45f, 0}, {1.4f, 1.0f, 1.2f}, {0, 20, 0}));
            for (vec3 at : {vec3{0.3f, 0.78f, 0.3f}, vec3{-0.35f, 0.6f, 0.42f}, vec3{0.52f, 0.42f, -0.2f},
                            vec3{-0.05f, 0.92f, -0.2f}})
                p.push_back(Ball("Nugget", "Gold", at, vec3(0.24f)));
            break;
        case ResourceGeneratorType::RedBerryBush:
            p.push_back(Ball("Bush", "Leaf", {0, 0.45f, 0}, {1.3f, 0.9f, 1.2f}));
            p.push_back(Ball("Bush", "Moss", {0.4f, 0.35f, 0.3f}, {0.7f, 0.6f, 0.7f}));
            // The berries circle the bush in steps of 45 degrees while their height goes through
            // three waves, so they don't form a flat ring. The third is lowest at y 0.30 and the
            // seventh highest at 0.60.
            for (int i = 0; i < 8; ++i) {
                float angle = glm::radians(45.0f * static_cast<float>(i));
                p.push_back(Ball(
                    "Berry", "RedBerry",
                    {0.6f * std::cos(angle), 0.45f + 0.15f * std::sin(angle * 3.0f), 0.55f * std::sin(angle)},
                    vec3(0.14f)));
            }
            break;
        case ResourceGeneratorType::BonePile:
            // Each bone lies 0.1 above the one before and points another way. They are thicker
            // than that step, so they overlap into one pile.
            AddBone(p, {0, 0.06f, 0}, 0.9f, 0.14f, 20);
            AddBone(p, {0.1f, 0.16f, 0.1f}, 0.8f, 0.13f, -50);
            AddBone(p, {-0.15f, 0.26f, -0.05f}, 0.7f, 0.12f, 80);
            p.push_back(Ball("Skull", "Bone", {0.25f, 0.3f, -0.3f}, {0.45f, 0.4f, 0.45f}));
            break;
        case ResourceGeneratorType::Undefined:
            break;
    }
    return p;
}

namespace {

// Rounds to three decimals, so results of the sine and cosine arithmetic don't fill the file with
// stray digits. Anything smaller than 0.0005 becomes zero, so a part can't be made that thin.
engine::Json Vector(vec3 v) {
    auto round = [](float value) { return std::round(value * 1000.0f) / 1000.0f; };
    return engine::Json::array(
        {engine::FloatToJson(round(v.x)), engine::FloatToJson(round(v.y)), engine::FloatToJson(round(v.z))});
}

engine::Json PartJson(const Part& part) {
    engine::Json object = engine::Json::object();
    object["name"] = part.name;
    object["position"] = Vector(part.position);
    // A rotation of zero is left out to keep the line short. The exact comparison works because
    // parts made without an angle hold the literal zero default, not a computed value.
    if (part.euler != vec3(0.0f)) object["rotation"] = {{"euler", Vector(part.euler)}};
    object["scale"] = Vector(part.scale);
    // Mesh and material are written as resource paths: the mesh "Box" becomes "Meshes/Box", and
    // the material name is put after MaterialFolder.
    object["components"] = engine::Json::array({{{"type", "MeshRenderer"},
                                                 {"mesh", "Meshes/" + part.mesh},
                                                 {"material", MaterialFolder + "/" + part.material}}});
    return object;
}

}  // namespace

bool WriteTemplate(const std::filesystem::path& file, const std::string& rootName,
                   const std::vector<Part>& parts, const std::vector<std::string>& rootComponents) {
    // One part per line, so a change to one part is one changed line.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Opening has already emptied an existing file. The folder must exist beforehand, since the
    // stream doesn't create it; without it the result is false.
    if (!out) return false;
    engine::Json components = engine::Json::array();
    for (const auto& component : rootComponents) components.push_back({{"type", component}});
    // The outer structure is written as text because dumping the whole document at once would not
    // give one line for each part. The name still goes through Json, which adds the quotes and
    // escapes special characters.
    out << "{\"root\": {\"name\": " << engine::Json(rootName).dump();
    if (!components.empty()) out << ", \"components\": " << components.dump();
    out << ", \"children\": [\n";
    // Every line but the last ends with a comma, as JSON allows none before the closing bracket.
    // An empty list writes no lines and still leaves a valid empty array.
    for (std::size_t i = 0; i < parts.size(); ++i)
        out << "  " << PartJson(parts[i]).dump() << (i + 1 < parts.size() ? ",\n" : "\n");
    out << "]}}\n";
    return static_cast<bool>(out);
}

// Replaces the file as WriteTemplate does, and also needs its folder to exist. The name of the
// material isn't written inside, so the file's path alone has to match what PartJson refers to.
bool WriteMaterial(const std::filesystem::path& file, const MaterialSpec& material) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    engine::Json json = {{"shader", "Lit"}, {"color", material.color}};
    // Written only when set, so the file of an opaque material holds just its shader and colour.
    if (material.transparent) json["transparent"] = true;
    out << json.dump() << "\n";
    return static_cast<bool>(out);
}

}  // namespace models
