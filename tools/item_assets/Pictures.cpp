/*
 * Paints flat cartoon pictures of items and tools onto a canvas, building each one from simple
 * shapes filled back to front, so a later fill covers an earlier one and the order of calls
 * decides what lies in front. The two public functions at the end pick a picture by type; the item
 * pictures also switch on a zero-based level and begin with a ground shadow or a patch of ground.
 * Small helpers paint repeated motifs such as a rock or a berry around a given point. Coordinates
 * are canvas pixels with y growing downward, laid out around x = 64. The canvas is the only state
 * passed between steps.
 */
#include "tools/item_assets/Pictures.h"

#include <cmath>
#include <vector>

namespace pictures {

namespace {

using glm::vec2;
using raster::Canvas;
using raster::Hex;
using raster::Rgba;
using raster::Shape;

// Passed unscaled, so a motif drawn at scale 0.7 gets the same line weight as one drawn at 1.25.
// Multiplying it by a scale would make the pieces of one picture look mismatched.
constexpr float Outline = 2.5f;  // pixels
constexpr float Pi = 3.14159265f;
const Rgba Ink = Hex("#3A2A20");

// Light comes from the upper left in every picture.
raster::Paint Lit(vec2 centre, float radius, Rgba base) {
    // The bright spot sits off centre by 0.45 and 0.5 of the radius, and the gradient spans 1.6
    // radii so that the far side still falls within it. For centre (64, 80) and radius 17 the
    // light starts at (56.35, 71.5) and fades over 27.2 pixels.
    return raster::Radial(centre + vec2(-radius * 0.45f, -radius * 0.5f), radius * 1.6f,
                          raster::Lighter(base, 0.45f), raster::Darker(base, 0.18f));
}

// The centre and radius place the light only; they neither move nor size the shape. Callers must
// pass values that roughly match it, as the pebble does with radius 17 for an ellipse of 17 by 11.
void Shaded(Canvas& c, const Shape& shape, vec2 centre, float radius, Rgba base) {
    c.Fill(shape, Lit(centre, radius, base), Outline, Ink);
}

// Translucent black without an outline. It has to be painted before the object standing on it,
// because a later call would darken whatever it overlaps.
void Shadow(Canvas& c, vec2 centre, float radiusX, float radiusY = 7.0f) {
    c.Fill(raster::Ellipse(centre, radiusX, radiusY), Rgba{0, 0, 0, 0.18f});
}

// Four long points alternate with four short inner corners at 0.22 of the size, which gives the
// narrow arms. With size 9 the arms reach 9 pixels out and the inner corners sit about 2 pixels
// from the centre on both axes.
void Sparkle(Canvas& c, vec2 centre, float size) {
    float s = size, t = size * 0.22f;
    c.Fill(raster::Polygon({centre + vec2(0, -s), centre + vec2(t, -t), centre + vec2(s, 0),
                            centre + vec2(t, t), centre + vec2(0, s), centre + vec2(-t, t),
                            centre + vec2(-s, 0), centre + vec2(-t, -t)}),
           Rgba{1, 1, 1, 0.95f});
}

void Highlight(Canvas& c, vec2 centre, float radiusX, float radiusY) {
    c.Fill(raster::Ellipse(centre, radiusX, radiusY), Rgba{1, 1, 1, 0.55f});
}

// The base is the end of the leaf that stays fixed, not its middle. Zero degrees points right, and
// since y grows downward, negative angles lift the leaf: -90 would point straight up.
void Leaf(Canvas& c, vec2 base, float length, float degrees, Rgba color = Hex("#5FA83A")) {
    // The ellipse is first laid flat with its left end on the base, half a length to the right,
    // and only then turned about the base. Turning it about its own centre would detach it from
    // the twig.
    Shape leaf = raster::Turned(raster::Ellipse(base + vec2(length * 0.5f, 0), length * 0.5f, length * 0.22f),
                                base, degrees);
    c.Fill(leaf, Lit(base, length, color), Outline, Ink);
    float radians = glm::radians(degrees);
    // The vein is not part of the turned shape, so its end is worked out with the same angle. For
    // base (80, 53), length 22 and -70 degrees it ends 18.7 pixels away, near (86.4, 35.4), short
    // of the leaf tip.
    vec2 tip = base + vec2(std::cos(radians), std::sin(radians)) * length * 0.85f;
    c.Line(base, tip, 1.5f, raster::Darker(color, 0.35f));
}

// ---- Wood ----

const Rgba Bark = Hex("#8B5A2B");
const Rgba LightWood = Hex("#D9A066");

// The shade runs along the stick, light at a and dark at b, so swapping the two ends changes the
// look although the shape stays the same.
void Stick(Canvas& c, vec2 a, vec2 b, float radius) {
    Shape stick = raster::Capsule(a, b, radius);
    c.Fill(stick, raster::Linear(a, raster::Lighter(Bark, 0.2f), b, raster::Darker(Bark, 0.1f)), Outline,
           Ink);
}

void LogEnd(Canvas& c, vec2 centre, float radius) {
    c.Fill(raster::Circle(centre, radius), raster::Darker(Bark, 0.1f), Outline, Ink);
    Shape face = raster::Circle(centre, radius * 0.82f);
    c.Fill(face, raster::Radial(centre, radius, raster::Lighter(LightWood, 0.25f), LightWood));
    for (float ring : {0.58f, 0.34f})
        c.Fill(raster::Ring(centre, radius * ring - 0.8f, radius * ring + 0.8f),
               raster::Darker(LightWood, 0.3f));
    c.Fill(raster::Circle(centre, 1.8f), raster::Darker(LightWood, 0.4f));
}

// The box takes half sizes, so a plank is 14 pixels thick and twice halfLength long. DrawWood
// stacks planks 15 pixels apart, which keeps them just clear of each other before the outline is
// added.
void Plank(Canvas& c, vec2 centre, float halfLength, float degrees) {
    Shape plank = raster::Box(centre, {halfLength, 7.0f}, 2.0f, degrees);
    // This gradient runs straight down and ignores the angle. That goes unnoticed at the few
    // degrees used here, but a steeply turned plank would need its gradient turned too.
    c.Fill(plank,
           raster::Linear(centre - vec2(0, 7), raster::Lighter(LightWood, 0.2f), centre + vec2(0, 7),
                          raster::Darker(LightWood, 0.1f)),
           Outline, Ink);
    // The grain line and nails are placed along the plank's own axes so they follow its tilt. At
    // angle 0, centre (64, 94) and halfLength 44, the grain runs from x = 33.2 to 72.8 and the
    // nails sit at x = 26 and 102, 6 pixels in from the ends.
    float radians = glm::radians(degrees);
    vec2 along(std::cos(radians), std::sin(radians));
    vec2 across(-along.y, along.x);
    c.Line(centre - along * halfLength * 0.7f + across * 1.5f,
           centre + along * halfLength * 0.2f + across * 1.5f, 1.2f, raster::Darker(LightWood, 0.3f));
    for (float side : {-1.0f, 1.0f})
        c.Fill(raster::Circle(centre + along * (halfLength - 6.0f) * side, 1.6f), Hex("#555A60"));
}

// Levels 0 to 4 have their own case; any other value, negative ones included, draws the crate.
// Adding a level means giving the crate its own number first, or the new picture and the crate
// will compete for the default.
void DrawWood(Canvas& c, int level) {
    switch (level) {
        case 0:  // Twig
            Shadow(c, {64, 96}, 30, 5);
            Stick(c, {38, 92}, {90, 44}, 4.0f);
            Leaf(c, {80, 53}, 22, -70);
            break;
        case 1:  // Branch
            Shadow(c, {64, 100}, 40, 6);
            Stick(c, {28, 98}, {98, 34}, 6.5f);
            Stick(c, {60, 69}, {88, 86}, 4.0f);
            Stick(c, {78, 52}, {100, 60}, 3.0f);
            Leaf(c, {96, 36}, 24, -50);
            Leaf(c, {86, 85}, 20, 25);
            Leaf(c, {99, 60}, 18, -5);
            break;
        case 2: {  // Log
            Shadow(c, {62, 92}, 46, 7);
            Shape body = raster::Box({58, 70}, {38, 18}, 16);
            // The gradient spans y = 52 to 88, exactly the height of the body (70 plus or minus
            // 18), so its full range shows. Move both together.
            c.Fill(
                body,
                raster::Linear({58, 52}, raster::Lighter(Bark, 0.2f), {58, 88}, raster::Darker(Bark, 0.2f)),
                Outline, Ink);
            for (float x : {34.0f, 52.0f, 70.0f})
                c.Line({x, 62}, {x + 12, 62}, 1.5f, raster::Darker(Bark, 0.35f));
            c.Line({42, 78}, {60, 78}, 1.5f, raster::Darker(Bark, 0.35f));
            // Painted after the body to cover its right end. The radius of 18 equals the body's
            // half height, so the disc meets the top and bottom edges of the log without a step.
            LogEnd(c, {94, 70}, 18);
            break;
        }
        // The two lower logs leave a gap of 2 pixels, from x = 63 to 65. The top one is about 40
        // pixels from either lower centre (21 across, 34 up), which is two radii, so it rests on
        // both. A new radius needs new centres.
        case 3:  // Log pile
            Shadow(c, {64, 106}, 48, 6);
            LogEnd(c, {43, 84}, 20);
            LogEnd(c, {85, 84}, 20);
            LogEnd(c, {64, 50}, 20);
            break;
        case 4:  // Plank stack
            Shadow(c, {64, 104}, 48, 6);
            Plank(c, {64, 94}, 44, 0);
            Plank(c, {62, 79}, 44, 0);
            Plank(c, {67, 64}, 42, -2);
            Plank(c, {60, 49}, 40, 3);
            break;
        default: {  // Timber crate
            Shadow(c, {64, 106}, 46, 6);
            vec2 centre{64, 66};
            c.Fill(raster::Box(centre, {40, 38}, 4), LightWood, Outline, Ink);
            // The board seams run from x = 28 to 100 and must precede the frame, whose side posts
            // cover x = 24 to 34 and 94 to 104 and so hide the ragged ends.
            for (float y : {46.0f, 66.0f, 86.0f})
                c.Line({28, y}, {100, y}, 1.5f, raster::Darker(LightWood, 0.3f));
            for (vec2 edge : {vec2{64, 31}, vec2{64, 101}})
                c.Fill(raster::Box(edge, {40, 5}, 2), Bark, Outline, Ink);
            for (vec2 edge : {vec2{29, 66}, vec2{99, 66}})
                c.Fill(raster::Box(edge, {5, 38}, 2), Bark, Outline, Ink);
            // The brace goes over the finished frame, and the nails come last so they stay visible
            // where the frame pieces cross at the corners.
            c.Fill(raster::Capsule({34, 96}, {94, 36}, 4.5f), Bark, Outline, Ink);
            for (vec2 nail : {vec2{29, 31}, vec2{99, 31}, vec2{29, 101}, vec2{99, 101}})
                c.Fill(raster::Circle(nail, 2.0f), Hex("#555A60"));
            break;
        }
    }
}

// ---- Stone ----

const Rgba StoneGrey = Hex("#9AA0A6");

// The scale is roughly the half width in pixels, since the outline is given in units that span -1
// to 0.95 across and -0.8 to 0.75 down. Scale 30 at (64, 72) puts the top corner at (55, 48) and
// the lowest one at y = 94.5.
void Rock(Canvas& c, vec2 centre, float scale, Rgba base = StoneGrey) {
    std::vector<vec2> outline = {{-1.0f, 0.55f},  {-0.85f, -0.25f}, {-0.3f, -0.8f}, {0.45f, -0.7f},
                                 {0.95f, -0.05f}, {0.75f, 0.6f},    {0.0f, 0.75f}};
    // Turns the unit outline into canvas pixels in place, so the loop variable must stay a
    // reference. After this the list no longer holds unit values.
    for (auto& point : outline) point = centre + point * scale;
    Shape rock = raster::Polygon(outline);
    Shaded(c, rock, centre, scale, base);
    // A pale facet in the same units as the outline, set toward the lit side. If the outline
    // changes, these four corners must be checked against it by hand.
    c.Fill(raster::Polygon({centre + vec2(-0.7f, -0.2f) * scale, centre + vec2(-0.28f, -0.66f) * scale,
                            centre + vec2(0.1f, -0.3f) * scale, centre + vec2(-0.35f, 0.05f) * scale}),
           Rgba{1, 1, 1, 0.28f});
}

// Half sizes of 16 by 9 give a brick of 32 by 18. The wall in DrawStone steps 34 across and 20
// down, leaving 2 pixel joints, and shifts alternate rows by 17, half a step.
void Brick(Canvas& c, vec2 centre) {
    Shape brick = raster::Box(centre, {16, 9}, 3);
    c.Fill(brick, raster::Linear(centre - vec2(0, 9), Hex("#B8C0C8"), centre + vec2(0, 9), Hex("#7D8793")),
           Outline, Ink);
}

// Levels 0 to 4 are listed and any other value falls through to the pillar.
void DrawStone(Canvas& c, int level) {
    switch (level) {
        case 0:  // Pebble
            Shadow(c, {64, 90}, 20, 4);
            Shaded(c, raster::Ellipse({64, 80}, 17, 11), {64, 80}, 17, StoneGrey);
            Highlight(c, {58, 75}, 5, 2.5f);
            break;
        case 1:  // Rock
            Shadow(c, {64, 98}, 34, 6);
            Rock(c, {64, 72}, 30);
            break;
        // The top rock comes last because its lower edge, near y = 74, overlaps the tops of the
        // two below, which start near y = 68 and 72. The slightly different greys keep the three
        // apart.
        case 2:  // Rock pile
            Shadow(c, {64, 102}, 46, 6);
            Rock(c, {44, 84}, 20);
            Rock(c, {86, 86}, 18, Hex("#8E949A"));
            Rock(c, {64, 58}, 21, Hex("#A7ADB3"));
            break;
        case 3:  // Mossy boulder
            Shadow(c, {64, 106}, 50, 7);
            Rock(c, {64, 68}, 44);
            c.Line({52, 56}, {62, 74}, 2.0f, Hex("#5E646A"));
            c.Line({62, 74}, {56, 88}, 2.0f, Hex("#5E646A"));
            c.Line({84, 60}, {92, 76}, 2.0f, Hex("#5E646A"));
            // Moss is laid over the rock's upper edge, so it must follow both the rock and its
            // cracks.
            c.Fill(raster::Ellipse({56, 34}, 16, 6), Hex("#6DAA45"), Outline, Ink);
            c.Fill(raster::Ellipse({76, 38}, 10, 5), Hex("#5C9A3A"), Outline, Ink);
            break;
        case 4:  // Stone bricks
            Shadow(c, {64, 106}, 52, 6);
            for (float x : {30.0f, 64.0f, 98.0f}) Brick(c, {x, 94});
            for (float x : {47.0f, 81.0f}) Brick(c, {x, 74});
            Brick(c, {64, 54});
            break;
        default: {  // Stone pillar
            Shadow(c, {64, 110}, 40, 6);
            Rgba pillar = Hex("#B9BFC5");
            c.Fill(raster::Box({64, 102}, {32, 7}, 2), pillar, Outline, Ink);
            // The shaft spans y = 36 to 96 and tucks 1 pixel into the base, whose top is at y =
            // 95. The lower capital slab, y = 26 to 38, is painted after it and hides its upper
            // end, so shortening the shaft would open a gap.
            Shape shaft = raster::Box({64, 66}, {20, 30}, 1);
            c.Fill(shaft, raster::Linear({44, 66}, Hex("#DDE2E6"), {84, 66}, Hex("#8C939A")), Outline, Ink);
            for (float x : {54.0f, 64.0f, 74.0f}) c.Line({x, 40}, {x, 92}, 1.5f, Hex("#7E858C"));
            c.Fill(raster::Box({64, 32}, {28, 6}, 2), pillar, Outline, Ink);
            c.Fill(raster::Box({64, 22}, {34, 5}, 2), pillar, Outline, Ink);
            break;
        }
    }
}

// ---- Coal ----

void CoalLump(Canvas& c, vec2 centre, float scale, float degrees = 0) {
    // Corners in units of the scale, in order around the lump. The first three are reused for the
    // pale facet below, so reordering them would change that facet.
    std::vector<vec2> outline = {{-0.9f, 0.3f},   {-0.6f, -0.6f}, {0.15f, -0.9f},
                                 {0.85f, -0.35f}, {0.8f, 0.5f},   {0.1f, 0.85f}};
    // Each corner is rotated about the origin, then scaled, then moved to the centre; moving first
    // would swing the lump away. With 90 degrees and scale 10, the corner (0.15, -0.9) lands at
    // the centre plus (9, 1.5), a clockwise turn on screen.
    for (auto& point : outline) {
        float radians = glm::radians(degrees);
        point = centre + vec2(std::cos(radians) * point.x - std::sin(radians) * point.y,
                              std::sin(radians) * point.x + std::cos(radians) * point.y) *
                             scale;
    }
    Shape lump = raster::Polygon(outline);
    // The light is placed from the centre rather than from the turned corners, so lumps at
    // different angles are still lit from the same side. This outline uses its own near-black
    // instead of Ink.
    c.Fill(lump, raster::Radial(centre - vec2(scale * 0.4f), scale * 1.6f, Hex("#666C7A"), Hex("#1C1D22")),
           Outline, Hex("#111114"));
    // By now the outline holds turned canvas points, so the facet turns with the lump.
    c.Fill(raster::Polygon({outline[0], outline[1], outline[2], centre}), Rgba{0.7f, 0.75f, 0.85f, 0.22f});
}

// Levels 0 to 3 are listed and any other value draws the cart. Several loops pass the x position
// as the angle as well, a cheap way to turn neighbouring lumps differently: the bottom row of the
// heap gets 36, 64 and 92 degrees.
void DrawCoal(Canvas& c, int level) {
    switch (level) {
        case 0:  // Coal crumbs
            Shadow(c, {64, 92}, 24, 4);
            CoalLump(c, {56, 82}, 10);
            CoalLump(c, {76, 86}, 7, 40);
            break;
        case 1:  // Coal lump
            Shadow(c, {64, 98}, 32, 6);
            CoalLump(c, {64, 72}, 27, 10);
            Sparkle(c, {52, 58}, 5);
            break;
        case 2:  // Coal heap
            Shadow(c, {64, 104}, 48, 6);
            for (float x : {36.0f, 64.0f, 92.0f}) CoalLump(c, {x, 90}, 15, x);
            for (float x : {50.0f, 78.0f}) CoalLump(c, {x, 68}, 15, x * 2);
            CoalLump(c, {64, 46}, 15, 20);
            break;
        case 3: {  // Coal bucket
            Shadow(c, {64, 108}, 40, 6);
            // The handle is a full ring clipped by a box covering y = 14 to 54, which keeps only
            // the half above the ring's centre. It is painted first so the coal and bucket stand
            // in front of its ends.
            c.Fill(raster::Intersect(raster::Ring({64, 54}, 31, 35), raster::Box({64, 34}, {40, 20})),
                   Hex("#6B737C"), Outline, Ink);
            // These lumps are centred at y = 52 and reach below the rim at y = 56. The bucket has
            // to be painted after them so that they look as if they lie inside.
            for (float x : {42.0f, 58.0f, 74.0f, 88.0f}) CoalLump(c, {x, 52}, 11, x);
            Shape bucket = raster::Polygon({{32, 56}, {96, 56}, {88, 104}, {40, 104}});
            c.Fill(bucket, raster::Linear({32, 80}, Hex("#C4CCD4"), {96, 80}, Hex("#6F7881")), Outline, Ink);
            for (float y : {68.0f, 92.0f}) c.Line({35, y}, {93 - (y - 56) * 0.17f, y}, 2.0f, Hex("#59616A"));
            break;
        }
        default: {  // Coal cart
            Shadow(c, {64, 112}, 50, 5);
            c.Fill(raster::Box({64, 110}, {54, 2}), Hex("#6B4A2B"));
            // The coal goes in before the cart body, whose top edge at y = 52 cuts off the lower
            // part of the bottom row.
            for (float x : {34.0f, 50.0f, 66.0f, 82.0f, 98.0f}) CoalLump(c, {x, 50}, 12, x);
            for (float x : {48.0f, 80.0f}) CoalLump(c, {x, 36}, 11, x);
            CoalLump(c, {64, 28}, 10);
            Shape cart = raster::Polygon({{18, 52}, {110, 52}, {100, 92}, {28, 92}});
            c.Fill(cart, raster::Linear({64, 52}, Hex("#9A6438"), {64, 92}, Hex("#5E3A1E")), Outline, Ink);
            for (float x : {40.0f, 64.0f, 88.0f}) c.Line({x, 54}, {x, 90}, 2.5f, Hex("#4A2E18"));
            // The wheels cover the lower edge of the cart. With centre 96 and radius 11 they reach
            // y = 107, just above the rail, whose top is at y = 108.
            for (vec2 wheel : {vec2{42, 96}, vec2{86, 96}}) {
                c.Fill(raster::Circle(wheel, 11), Hex("#3C4046"), Outline, Ink);
                c.Fill(raster::Circle(wheel, 4), Hex("#9AA2AB"));
            }
            break;
        }
    }
}

// ---- Gold ----

const Rgba GoldBase = Hex("#F2B01E");

// Four circles are merged before filling, so a single outline runs around the whole lump; filling
// them one by one would draw lines across it. At scale 20 the main circle has radius 20 and the
// side lobes 14, 13 and 12.
void Nugget(Canvas& c, vec2 centre, float scale) {
    Shape nugget =
        raster::Union(raster::Union(raster::Circle(centre, scale),
                                    raster::Circle(centre + vec2(-0.75f, 0.3f) * scale, scale * 0.7f)),
                      raster::Union(raster::Circle(centre + vec2(0.8f, 0.25f) * scale, scale * 0.65f),
                                    raster::Circle(centre + vec2(0.1f, -0.6f) * scale, scale * 0.6f)));
    c.Fill(nugget, raster::Radial(centre - vec2(scale * 0.5f), scale * 2.0f, Hex("#FFF3B0"), Hex("#C98A0C")),
           Outline, Ink);
}

// The scale is half the length of the ingot. At (64, 74) and scale 40 the front face covers x = 24
// to 104 and y = 74 to 96, and the top face rises to y = 56.
void Ingot(Canvas& c, vec2 centre, float scale) {
    auto at = [&](float x, float y) { return centre + vec2(x, y) * scale; };
    c.Fill(raster::Polygon({at(-1.0f, 0.0f), at(1.0f, 0.0f), at(1.0f, 0.55f), at(-1.0f, 0.55f)}),
           raster::Linear(at(0, 0), Hex("#E09A12"), at(0, 0.55f), Hex("#A86F08")), Outline, Ink);
    // The top face shares its long lower edge, from -1 to 1 at height 0, with the front face.
    // Change both polygons together or the bar comes apart.
    c.Fill(raster::Polygon({at(-0.72f, -0.45f), at(0.72f, -0.45f), at(1.0f, 0.0f), at(-1.0f, 0.0f)}),
           raster::Linear(at(-1, 0), Hex("#FFE27A"), at(1, 0), Hex("#F2B01E")), Outline, Ink);
    c.Line(at(-0.5f, -0.25f), at(0.2f, -0.25f), 2.0f, Rgba{1, 1, 1, 0.7f});
}

// Levels 0 to 3 are listed and any other value draws the crown.
void DrawGold(Canvas& c, int level) {
    switch (level) {
        case 0:  // Gold fleck
            Shadow(c, {64, 92}, 18, 4);
            Nugget(c, {62, 80}, 9);
            Sparkle(c, {82, 62}, 9);
            break;
        case 1:  // Gold nugget
            Shadow(c, {64, 98}, 34, 6);
            Nugget(c, {64, 72}, 20);
            Sparkle(c, {88, 46}, 10);
            Sparkle(c, {44, 58}, 6);
            break;
        case 2:  // Gold bar
            Shadow(c, {64, 98}, 46, 6);
            Ingot(c, {64, 74}, 40);
            Sparkle(c, {94, 52}, 8);
            break;
        case 3:  // Gold bars
            Shadow(c, {64, 108}, 52, 6);
            Ingot(c, {42, 88}, 24);
            Ingot(c, {88, 88}, 24);
            Ingot(c, {65, 62}, 24);
            Sparkle(c, {96, 40}, 9);
            break;
        default: {  // Gold crown
            Shadow(c, {64, 106}, 46, 6);
            Shape crown =
                raster::Polygon({{24, 96}, {22, 48}, {44, 72}, {64, 34}, {84, 72}, {106, 48}, {104, 96}});
            c.Fill(crown, raster::Linear({24, 40}, Hex("#FFE27A"), {104, 100}, Hex("#C98A0C")), Outline, Ink);
            // The band covers the lower edge of the crown and carries the jewels, so it goes
            // between the two. The balls on the points are centred 2 pixels above the polygon's
            // corners, for example at y = 32 over the corner at y = 34.
            c.Fill(raster::Box({64, 90}, {40, 8}, 2), Hex("#E8A316"), Outline, Ink);
            for (vec2 tip : {vec2{22, 46}, vec2{64, 32}, vec2{106, 46}})
                c.Fill(raster::Circle(tip, 5), Hex("#FFE27A"), Outline, Ink);
            c.Fill(raster::Circle({64, 90}, 6), Hex("#D0103A"), Outline, Ink);
            for (float x : {40.0f, 88.0f})
                c.Fill(raster::Circle({x, 90}, 4.5f), Hex("#2F80ED"), Outline, Ink);
            Sparkle(c, {44, 58}, 7);
            break;
        }
    }
}

// ---- Berries ----

void Berry(Canvas& c, vec2 centre, float radius, Rgba color) {
    // Shape and light share one centre and radius, and the glint scales with them: a radius of 21
    // puts it about 8 pixels left and 8.4 up, with half sizes of 5.9 by 3.8.
    Shaded(c, raster::Circle(centre, radius), centre, radius, color);
    Highlight(c, centre + vec2(-radius * 0.38f, -radius * 0.4f), radius * 0.28f, radius * 0.18f);
}

// A berry made of little drupelets, like a bramble fruit, with a green husk on top.
void DrupeBerry(Canvas& c, vec2 centre, float radius, Rgba color) {
    // The ring of beads has radius 0.6 and each bead 0.42, so the fruit reaches 1.02 of the given
    // radius. For radius 24 the beads are about 10 pixels in radius on a ring of 14.4.
    float small = radius * 0.42f;
    std::vector<vec2> beads = {{0, 0}};
    // Six beads, 60 degrees apart, starting at 30 so that one lies straight up under the husk and
    // one straight down. Neighbours are 0.6 of the radius apart but 0.84 wide, so they overlap and
    // leave no holes between them.
    for (int i = 0; i < 6; ++i) {
        float angle = Pi / 3.0f * static_cast<float>(i) + Pi / 6.0f;
        beads.push_back(vec2(std::cos(angle), std::sin(angle)) * radius * 0.6f);
    }
    // The middle bead is first in the list and so ends up underneath the six around it.
    for (vec2 bead : beads) {
        vec2 at = centre + bead;
        Shaded(c, raster::Circle(at, small), at, small, color);
        Highlight(c, at + vec2(-small * 0.35f), small * 0.25f, small * 0.18f);
    }
    vec2 top = centre + vec2(0, -radius * 0.8f);
    c.Fill(raster::Polygon({top + vec2(-radius * 0.6f, 0), top + vec2(-radius * 0.15f, -radius * 0.25f),
                            top + vec2(0, -radius * 0.55f), top + vec2(radius * 0.15f, -radius * 0.25f),
                            top + vec2(radius * 0.6f, 0), top + vec2(0, radius * 0.15f)}),
           Hex("#4E9A2E"), Outline, Ink);
}

// A round berry with a small star-shaped crown, like a blueberry.
void CrownBerry(Canvas& c, vec2 centre, float radius, Rgba color) {
    // The star is painted over the berry's own glint and shading. It sits 0.55 of the radius above
    // the centre and has no outline: for radius 22 that is 12.1 pixels up, with points 6.2 pixels
    // long.
    Berry(c, centre, radius, color);
    vec2 top = centre + vec2(0, -radius * 0.55f);
    float s = radius * 0.28f;
    c.Fill(
        raster::Polygon({top + vec2(0, -s), top + vec2(s * 0.35f, -s * 0.3f), top + vec2(s, 0),
                         top + vec2(s * 0.35f, s * 0.3f), top + vec2(0, s), top + vec2(-s * 0.35f, s * 0.3f),
                         top + vec2(-s, 0), top + vec2(-s * 0.35f, -s * 0.3f)}),
        raster::Darker(color, 0.5f));
}

// Paints only the handle behind the fruit. Call this, then the berries, then BasketFront with the
// same centre; the order is what puts the berries inside the basket. The box keeps the part of the
// ring above the rim line at centre.y.
void Basket(Canvas& c, vec2 centre) {
    c.Fill(raster::Intersect(raster::Ring(centre + vec2(0, -4), 34, 39),
                             raster::Box(centre + vec2(0, -24), {44, 24})),
           Hex("#8A5A2E"), Outline, Ink);
}

// The centre is the middle of the rim, not of the body, which extends 38 pixels below it.
void BasketFront(Canvas& c, vec2 centre) {
    Shape body = raster::Polygon(
        {centre + vec2(-40, 0), centre + vec2(40, 0), centre + vec2(30, 38), centre + vec2(-30, 38)});
    c.Fill(body, Hex("#C08A4E"), Outline, Ink);
    // The sides slope in by 10 pixels over 38 of height, about 0.26 per pixel, so each strand ends
    // about 2 pixels inside them. At y = 10 the strand starts at -35.4 where the side is at -37.4.
    // A new body shape needs a new factor.
    for (float y : {10.0f, 20.0f, 30.0f})
        c.Line(centre + vec2(-38 + y * 0.26f, y), centre + vec2(38 - y * 0.26f, y), 1.5f, Hex("#8A5A2E"));
    for (float x : {-24.0f, -8.0f, 8.0f, 24.0f})
        c.Line(centre + vec2(x, 2), centre + vec2(x * 0.8f, 36), 1.5f, Hex("#8A5A2E"));
    // The rim is painted last to cover the top edge of the body and the upper ends of the
    // uprights.
    c.Fill(raster::Box(centre, {42, 5}, 4), Hex("#A8723C"), Outline, Ink);
}

const Rgba RedBerryColor = Hex("#D62839");
const Rgba YellowBerryColor = Hex("#F5C518");
const Rgba PurpleBerryColor = Hex("#7B3FA0");

// Levels 0 to 2 are listed and any other value draws the pie.
void DrawRedBerry(Canvas& c, int level) {
    switch (level) {
        case 0:  // Red berry
            Shadow(c, {64, 96}, 22, 5);
            c.Fill(raster::Capsule({64, 54}, {70, 34}, 2.5f), Hex("#5B3A1E"), Outline, Ink);
            Berry(c, {64, 74}, 21, RedBerryColor);
            Leaf(c, {69, 38}, 24, -15);
            break;
        case 1:  // Red berry sprig
            Shadow(c, {64, 104}, 40, 5);
            c.Fill(raster::Capsule({30, 34}, {96, 42}, 2.5f), Hex("#5B3A1E"), Outline, Ink);
            // Each point is both the end of a stem and the centre of its berry, so the berry hides
            // the stem's end. The stems start at y = 38, within the slope of the twig from y = 34
            // to 42.
            for (vec2 end : {vec2{44, 80}, vec2{66, 88}, vec2{88, 76}}) {
                c.Fill(raster::Capsule({end.x, 38}, end, 1.8f), Hex("#5B3A1E"));
                Berry(c, end, 14, RedBerryColor);
            }
            Leaf(c, {40, 36}, 22, -150);
            Leaf(c, {82, 40}, 22, -30);
            break;
        case 2:  // Basket of red berries
            Shadow(c, {64, 108}, 42, 6);
            Basket(c, {64, 66});
            for (float x : {36.0f, 54.0f, 72.0f, 90.0f}) Berry(c, {x, 62}, 11, RedBerryColor);
            for (float x : {46.0f, 64.0f, 82.0f}) Berry(c, {x, 52}, 11, RedBerryColor);
            BasketFront(c, {64, 66});
            break;
        default: {  // Red berry pie
            Shadow(c, {64, 104}, 50, 6);
            Rgba crust = Hex("#E0A456");
            c.Fill(raster::Box({64, 84}, {46, 12}, 8), raster::Darker(crust, 0.15f), Outline, Ink);
            c.Fill(raster::Ellipse({64, 72}, 48, 22), crust, Outline, Ink);
            // Kept as a shape because the lattice below is clipped with it.
            Shape filling = raster::Ellipse({64, 71}, 38, 16);
            c.Fill(filling, raster::Radial({54, 64}, 40, Hex("#F0505F"), Hex("#9E1424")));
            // Each x gives one pair of crossing strips: -24 runs from (32, 56) to (48, 88) and
            // from (48, 56) to (32, 88), crossing at (40, 72). Without the intersection they would
            // run out over the crust.
            for (float x : {-24.0f, -8.0f, 8.0f, 24.0f}) {
                c.Fill(raster::Intersect(raster::Capsule({64 + x - 8, 56}, {64 + x + 8, 88}, 3.5f), filling),
                       raster::Lighter(crust, 0.1f));
                c.Fill(raster::Intersect(raster::Capsule({64 + x + 8, 56}, {64 + x - 8, 88}, 3.5f), filling),
                       raster::Lighter(crust, 0.1f));
            }
            Berry(c, {64, 52}, 8, RedBerryColor);
            Leaf(c, {70, 48}, 14, -30);
            break;
        }
    }
}

// Levels 0 to 2 are listed and any other value draws the jam.
void DrawYellowBerry(Canvas& c, int level) {
    switch (level) {
        case 0:  // Yellow berry
            Shadow(c, {64, 98}, 24, 5);
            DrupeBerry(c, {64, 74}, 24, YellowBerryColor);
            break;
        case 1:  // Yellow berry cluster
            Shadow(c, {64, 104}, 42, 6);
            Leaf(c, {64, 50}, 30, -160, Hex("#4E9A2E"));
            Leaf(c, {64, 50}, 30, -20, Hex("#4E9A2E"));
            DrupeBerry(c, {64, 56}, 16, YellowBerryColor);
            DrupeBerry(c, {44, 84}, 16, YellowBerryColor);
            DrupeBerry(c, {84, 84}, 16, YellowBerryColor);
            break;
        case 2: {  // Bowl of yellow berries
            Shadow(c, {64, 106}, 44, 6);
            for (float x : {40.0f, 64.0f, 88.0f}) DrupeBerry(c, {x, 62}, 12, YellowBerryColor);
            for (float x : {52.0f, 76.0f}) DrupeBerry(c, {x, 48}, 12, YellowBerryColor);
            // A disc clipped by a box starting at y = 68 gives a round bowl with a flat top. It
            // follows the berries, whose lower row is centred at y = 62, so their undersides
            // vanish behind the rim.
            Shape bowl = raster::Intersect(raster::Circle({64, 60}, 44), raster::Box({64, 88}, {46, 20}));
            c.Fill(bowl, raster::Linear({24, 80}, Hex("#6FA3E0"), {104, 80}, Hex("#2C5E9E")), Outline, Ink);
            c.Fill(raster::Box({64, 71}, {42, 3}), Rgba{1, 1, 1, 0.8f});
            break;
        }
        default: {  // Golden jam
            Shadow(c, {64, 110}, 36, 5);
            // The layers build from the jar outward: translucent glass, jam inset inside it,
            // label, then the berry on the label. The cloth comes afterwards and hides the top of
            // the glass, which begins at y = 44.
            c.Fill(raster::Box({64, 76}, {30, 32}, 9), Rgba{1.0f, 0.97f, 0.85f, 0.55f}, Outline, Ink);
            c.Fill(raster::Box({64, 82}, {26, 24}, 7),
                   raster::Linear({64, 58}, Hex("#FFD54A"), {64, 106}, Hex("#E09400")));
            c.Fill(raster::Box({64, 82}, {16, 10}, 2), Hex("#FFF4DC"), Outline, Ink);
            DrupeBerry(c, {64, 83}, 7, YellowBerryColor);
            Shape cloth = raster::Polygon({{28, 48}, {100, 48}, {94, 36}, {34, 36}});
            c.Fill(cloth, Hex("#D94B4B"), Outline, Ink);
            for (float x : {40.0f, 52.0f, 64.0f, 76.0f, 88.0f})
                c.Fill(raster::Circle({x, 42}, 2.2f), Rgba{1, 1, 1, 0.9f});
            c.Line({34, 50}, {94, 50}, 2.5f, Hex("#8A5A2E"));
            Sparkle(c, {46, 64}, 6);
            break;
        }
    }
}

// Levels 0 to 2 are listed and any other value draws the juice.
void DrawPurpleBerry(Canvas& c, int level) {
    switch (level) {
        case 0:  // Purple berry
            Shadow(c, {64, 96}, 22, 5);
            CrownBerry(c, {64, 72}, 22, PurpleBerryColor);
            break;
        case 1:  // Purple berry bunch
            Shadow(c, {64, 106}, 30, 5);
            c.Fill(raster::Capsule({64, 24}, {64, 44}, 2.5f), Hex("#5B3A1E"), Outline, Ink);
            Leaf(c, {66, 30}, 26, -20);
            // Rows of three, two and one berries, 22 pixels apart for a radius of 12, so they
            // overlap by 2. They follow the stem and hide its lower end at y = 44.
            for (float x : {42.0f, 64.0f, 86.0f}) CrownBerry(c, {x, 52}, 12, PurpleBerryColor);
            for (float x : {53.0f, 75.0f}) CrownBerry(c, {x, 72}, 12, PurpleBerryColor);
            CrownBerry(c, {64, 92}, 12, PurpleBerryColor);
            break;
        case 2: {  // Pot of purple berries
            Shadow(c, {64, 110}, 36, 5);
            for (float x : {42.0f, 58.0f, 74.0f, 90.0f}) CrownBerry(c, {x, 58}, 10, PurpleBerryColor);
            for (float x : {50.0f, 66.0f, 82.0f}) CrownBerry(c, {x, 46}, 10, PurpleBerryColor);
            // Painted after both rows of berries, so the pot and its rim, from y = 58 to 70, hide
            // the lower half of the front row.
            Shape pot = raster::Polygon({{32, 62}, {96, 62}, {88, 106}, {40, 106}});
            c.Fill(pot, raster::Linear({32, 84}, Hex("#E08A55"), {96, 84}, Hex("#9C4A22")), Outline, Ink);
            c.Fill(raster::Box({64, 64}, {36, 6}, 3), Hex("#C96A3B"), Outline, Ink);
            c.Line({40, 84}, {88, 84}, 2.0f, Hex("#F2D0B0"));
            break;
        }
        default: {  // Purple berry juice
            Shadow(c, {64, 110}, 28, 5);
            // The straw comes before the glass, which is half transparent, so it shows through
            // between y = 34 and 52. Below that the juice is painted over it and covers its lower
            // end.
            c.Fill(raster::Capsule({80, 18}, {70, 70}, 3.0f), Hex("#F2F2F2"), Outline, Ink);
            c.Fill(raster::Polygon({{38, 34}, {90, 34}, {82, 106}, {46, 106}}),
                   Rgba{0.85f, 0.93f, 1.0f, 0.5f}, Outline, Ink);
            c.Fill(raster::Polygon({{40.5f, 52}, {87.5f, 52}, {81.5f, 103}, {46.5f, 103}}),
                   raster::Linear({40, 52}, Hex("#A35BD0"), {88, 104}, Hex("#4B1E6B")));
            c.Line({46, 56}, {50, 98}, 3.0f, Rgba{1, 1, 1, 0.35f});
            CrownBerry(c, {40, 34}, 10, PurpleBerryColor);
            CrownBerry(c, {54, 30}, 9, PurpleBerryColor);
            break;
        }
    }
}

// ---- Bone ----

const Rgba BoneColor = Hex("#F1E8D0");

// The radius is a size for the whole bone: the shaft uses half of it, and each end gets two knobs
// of 0.62 set 0.55 to either side. At radius 14 the shaft is 7 and the knobs 8.68, so an end
// reaches 16.4 from the axis.
Shape BoneShape(vec2 a, vec2 b, float radius) {
    // The two ends must differ. With equal points the length is zero, the direction is undefined,
    // and the knobs would have no valid position.
    vec2 along = glm::normalize(b - a);
    vec2 across(-along.y, along.x);
    Shape bone = raster::Capsule(a, b, radius * 0.5f);
    // The knobs are merged into the shaft instead of being filled separately, so the outline
    // follows the whole silhouette with no lines at the joints.
    for (vec2 end : {a, b})
        for (float side : {-1.0f, 1.0f})
            bone = raster::Union(bone, raster::Circle(end + across * side * radius * 0.55f, radius * 0.62f));
    return bone;
}

void Bone(Canvas& c, vec2 a, vec2 b, float radius) {
    Shape bone = BoneShape(a, b, radius);
    c.Fill(bone, raster::Linear(a - vec2(0, radius), Hex("#FFFBEF"), b + vec2(0, radius), Hex("#CDBE98")),
           Outline, Ink);
}

// Levels 0 to 2 are listed and any other value draws the skull.
void DrawBone(Canvas& c, int level) {
    switch (level) {
        case 0:  // Little bone
            Shadow(c, {64, 92}, 24, 4);
            Bone(c, {48, 82}, {80, 68}, 9);
            break;
        case 1:  // Big bone
            Shadow(c, {64, 104}, 40, 6);
            Bone(c, {34, 90}, {94, 42}, 14);
            break;
        case 2:  // Bone bundle
            Shadow(c, {64, 106}, 44, 6);
            Bone(c, {30, 92}, {98, 46}, 11);
            Bone(c, {30, 46}, {98, 92}, 11);
            // The two bones share the midpoint (64, 69), where this band is centred. If either
            // bone moves, the band must follow.
            c.Fill(raster::Box({64, 69}, {6, 14}, 2, 0), Hex("#9C6B3C"), Outline, Ink);
            break;
        default: {  // Skull
            Shadow(c, {64, 110}, 46, 6);
            Bone(c, {24, 102}, {104, 40}, 9);
            Bone(c, {24, 40}, {104, 102}, 9);
            // Dome and jaw are merged so no outline separates them. The crossed bones are painted
            // earlier and show only where they stick out from behind; the eyes, nose and teeth
            // follow the skull fill.
            Shape skull = raster::Union(raster::Circle({64, 58}, 30), raster::Box({64, 86}, {18, 12}, 6));
            c.Fill(skull, raster::Radial({54, 44}, 56, Hex("#FFFBEF"), Hex("#CDBE98")), Outline, Ink);
            for (float x : {52.0f, 76.0f}) c.Fill(raster::Circle({x, 62}, 8), Hex("#3A2A20"));
            c.Fill(raster::Polygon({{64, 70}, {69, 80}, {59, 80}}), Hex("#3A2A20"));
            for (float x : {56.0f, 64.0f, 72.0f}) c.Line({x, 88}, {x, 97}, 2.0f, Hex("#3A2A20"));
            break;
        }
    }
}

// ---- Mushroom ----

void Mushroom(Canvas& c, vec2 foot, float scale, Rgba cap, bool spots) {
    // Offsets are measured up from the foot and multiplied by the scale, so a mushroom grows from
    // the ground. The stem reaches 1 unit below the foot and 29 above it, far enough for its top
    // to stay hidden under the cap.
    Shape stem = raster::Box(foot + vec2(0, -14) * scale, vec2(8, 15) * scale, 6 * scale);
    c.Fill(
        stem,
        raster::Linear(foot + vec2(-8, 0) * scale, Hex("#FFF7E6"), foot + vec2(8, 0) * scale, Hex("#D9C7A5")),
        Outline, Ink);
    vec2 capCentre = foot + vec2(0, -28) * scale;
    // The box keeps the ellipse down to 6 units below its centre, giving a flat underside just
    // past the widest point. With foot (64, 102) and scale 1.25, the cap centre is y = 67 and the
    // dome runs from y = 39.5 to 74.5.
    Shape dome = raster::Intersect(raster::Ellipse(capCentre, 28 * scale, 22 * scale),
                                   raster::Box(capCentre + vec2(0, -10) * scale, vec2(30, 16) * scale));
    Shaded(c, dome, capCentre, 28 * scale, cap);
    if (spots)
        for (vec2 spot : {vec2{-14, -14}, vec2{4, -20}, vec2{16, -10}, vec2{-4, -6}})
            c.Fill(raster::Circle(capCentre + spot * scale, 4.2f * scale), Rgba{1, 1, 1, 0.95f});
}

// Levels 0 to 2 are listed and any other value draws the cottage. From level 2 on a green ellipse
// serves as the ground instead of a shadow.
void DrawMushroom(Canvas& c, int level) {
    const Rgba red = Hex("#D7372B");
    switch (level) {
        case 0:  // Button mushroom
            Shadow(c, {64, 96}, 22, 4);
            Mushroom(c, {64, 94}, 0.8f, Hex("#A0683A"), false);
            break;
        case 1:  // Toadstool
            Shadow(c, {64, 104}, 32, 5);
            Mushroom(c, {64, 102}, 1.25f, red, true);
            break;
        case 2:  // Toadstool cluster
            c.Fill(raster::Ellipse({64, 104}, 48, 9), Hex("#6DAA45"), Outline, Ink);
            Mushroom(c, {40, 102}, 0.7f, red, true);
            Mushroom(c, {90, 102}, 0.8f, Hex("#A0683A"), false);
            // The largest mushroom goes last so that it stands in front of the two beside it.
            Mushroom(c, {64, 104}, 1.1f, red, true);
            break;
        default: {  // Toadstool cottage
            c.Fill(raster::Ellipse({64, 108}, 52, 9), Hex("#6DAA45"), Outline, Ink);
            Shape stem = raster::Box({64, 84}, {22, 24}, 8);
            c.Fill(stem, raster::Linear({42, 84}, Hex("#FFF7E6"), {86, 84}, Hex("#D9C7A5")), Outline, Ink);
            c.Fill(raster::Box({60, 96}, {8, 12}, 7), Hex("#8B5A2B"), Outline, Ink);
            c.Fill(raster::Circle({64, 97}, 1.6f), Hex("#F2B01E"));
            c.Fill(raster::Circle({78, 78}, 5.5f), Hex("#7EC8E3"), Outline, Ink);
            Shape dome =
                raster::Intersect(raster::Ellipse({64, 56}, 54, 38), raster::Box({64, 40}, {56, 24}));
            // The cap follows the stem and hides its top: the stem starts at y = 60 and the
            // clipped dome ends at y = 64. Door and window sit lower, so they stay in view.
            Shaded(c, dome, {64, 56}, 54, red);
            for (vec2 spot : {vec2{36, 46}, vec2{58, 30}, vec2{84, 36}, vec2{96, 54}, vec2{66, 50}})
                c.Fill(raster::Circle(spot, 6), Rgba{1, 1, 1, 0.95f});
            break;
        }
    }
}

// ---- Ruby ----

const Rgba RubyColor = Hex("#D0103A");

// The scale is half the width. At (64, 64) and scale 36 the gem spans x = 28 to 100, its widest
// line is at y = 56.8 and its lower point at y = 100.
void CutGem(Canvas& c, vec2 centre, float scale) {
    auto at = [&](float x, float y) { return centre + vec2(x, y) * scale; };
    // The outlined silhouette also serves as the right lower facet: the later fills cover the top,
    // middle and left, and leave this darkest red showing there.
    c.Fill(raster::Polygon(
               {at(-1.0f, -0.2f), at(-0.55f, -0.65f), at(0.55f, -0.65f), at(1.0f, -0.2f), at(0.0f, 1.0f)}),
           Hex("#9E0C2C"), Outline, Ink);
    c.Fill(raster::Polygon({at(-1.0f, -0.2f), at(-0.55f, -0.65f), at(0.55f, -0.65f), at(1.0f, -0.2f)}),
           Hex("#F0506F"));
    c.Fill(raster::Polygon({at(-0.3f, -0.2f), at(0.3f, -0.2f), at(0.0f, 1.0f)}), Hex("#C21035"));
    c.Fill(raster::Polygon({at(-1.0f, -0.2f), at(-0.3f, -0.2f), at(0.0f, 1.0f)}), Hex("#E02A50"));
    c.Line(at(-1.0f, -0.2f), at(1.0f, -0.2f), 1.5f, Hex("#7A0820"));
    c.Fill(raster::Polygon({at(-0.55f, -0.65f), at(-0.2f, -0.65f), at(-0.45f, -0.2f), at(-0.85f, -0.2f)}),
           Rgba{1, 1, 1, 0.45f});
}

void Crystal(Canvas& c, vec2 foot, float width, float height, float degrees) {
    Shape crystal = raster::Turned(raster::Polygon({foot + vec2(-width, 0), foot + vec2(-width, -height),
                                                    foot + vec2(0, -height - width * 1.3f),
                                                    foot + vec2(width, -height), foot + vec2(width, 0)}),
                                   foot, degrees);
    // The gradient is laid across the upright foot and does not turn with the shape. The glint
    // below does, which is why it needs the same foot and angle.
    c.Fill(crystal,
           raster::Linear(foot + vec2(-width, 0), Hex("#FF5C80"), foot + vec2(width, 0), Hex("#8E0A28")),
           Outline, Ink);
    c.Fill(raster::Turned(
               raster::Box(foot + vec2(-width * 0.45f, -height * 0.55f), {width * 0.15f, height * 0.4f}),
               foot, degrees),
           Rgba{1, 1, 1, 0.4f});
}

// Levels 0 to 3 are listed and any other value draws the ring.
void DrawRuby(Canvas& c, int level) {
    switch (level) {
        case 0: {  // Ruby shard
            Shadow(c, {64, 94}, 18, 4);
            Shape shard = raster::Polygon({{62, 52}, {80, 82}, {58, 92}, {48, 74}});
            Shaded(c, shard, {64, 74}, 20, RubyColor);
            c.Line({62, 54}, {62, 88}, 1.5f, Hex("#7A0820"));
            Sparkle(c, {80, 58}, 6);
            break;
        }
        case 1: {  // Rough ruby
            Shadow(c, {64, 98}, 30, 5);
            Shape rough =
                raster::Polygon({{38, 80}, {44, 52}, {68, 40}, {90, 54}, {92, 80}, {70, 94}, {48, 92}});
            Shaded(c, rough, {64, 70}, 30, RubyColor);
            c.Fill(raster::Polygon({{44, 54}, {68, 42}, {64, 64}}), Rgba{1, 0.7f, 0.8f, 0.5f});
            c.Fill(raster::Polygon({{64, 64}, {90, 56}, {90, 78}}), Rgba{0.5f, 0, 0.1f, 0.35f});
            Sparkle(c, {86, 44}, 7);
            break;
        }
        case 2:  // Cut ruby
            Shadow(c, {64, 104}, 34, 5);
            CutGem(c, {64, 64}, 36);
            Sparkle(c, {94, 38}, 9);
            break;
        case 3:  // Ruby crystals
            c.Fill(raster::Ellipse({64, 98}, 46, 14), Hex("#8E949A"), Outline, Ink);
            Crystal(c, {44, 98}, 10, 34, -22);
            Crystal(c, {86, 98}, 9, 28, 24);
            // Painted after its two leaning neighbours, and with a foot 2 pixels lower, so it
            // reads as the nearest.
            Crystal(c, {64, 100}, 13, 50, 0);
            Sparkle(c, {96, 44}, 8);
            break;
        default: {  // Ruby ring
            Shadow(c, {64, 110}, 36, 5);
            // The hole is centred 2 pixels lower than the outer ellipse, which makes the band
            // thicker at the top, where the stone sits: 10 pixels there (y = 60 to 70) against 6
            // at the bottom (y = 102 to 108).
            Shape band =
                raster::Subtract(raster::Ellipse({64, 84}, 32, 24), raster::Ellipse({64, 86}, 23, 16));
            c.Fill(band, raster::Linear({32, 70}, Hex("#FFE27A"), {96, 104}, Hex("#B27A0B")), Outline, Ink);
            c.Fill(raster::Box({64, 60}, {14, 5}, 2), Hex("#E8A316"), Outline, Ink);
            // The stone's lower point comes down to y = 64, inside the setting at y = 55 to 65,
            // and is painted over it.
            CutGem(c, {64, 44}, 20);
            Sparkle(c, {90, 30}, 8);
            break;
        }
    }
}

// ---- Coconut ----

const Rgba Husk = Hex("#7A4A25");

void Coconut(Canvas& c, vec2 centre, float radius) {
    Shaded(c, raster::Circle(centre, radius), centre, radius, Husk);
    // Seven fibres start 0.8 radians apart, from 0.4 to 5.2. Each runs from 0.35 to 0.8 of the
    // radius while gaining 0.25 radians, and that slant makes the husk look round.
    for (int i = 0; i < 7; ++i) {
        float angle = 0.4f + static_cast<float>(i) * 0.8f;
        vec2 from = centre + vec2(std::cos(angle), std::sin(angle)) * radius * 0.35f;
        vec2 to = centre + vec2(std::cos(angle + 0.25f), std::sin(angle + 0.25f)) * radius * 0.8f;
        c.Line(from, to, 1.3f, Hex("#4E2D14"));
    }
    for (vec2 eye : {vec2{-0.22f, -0.45f}, vec2{0.22f, -0.45f}, vec2{0.0f, -0.18f}})
        c.Fill(raster::Circle(centre + eye * radius, radius * 0.09f), Hex("#2E1A0B"));
}

// Seen at an angle, so the shell is an ellipse three quarters as high as it is wide.
void CoconutHalf(Canvas& c, vec2 centre, float radius, float degrees) {
    Shape shell = raster::Turned(raster::Ellipse(centre, radius, radius * 0.75f), centre, degrees);
    Shaded(c, shell, centre, radius, Husk);
    // The flesh is shifted up before it is turned about the shell's centre, so the shift turns
    // along with the shell. At radius 24 this leaves a rim of 3.6 pixels on the upper side and 7.4
    // on the lower, which gives the half its depth.
    Shape flesh = raster::Turned(
        raster::Ellipse(centre + vec2(0, -radius * 0.08f), radius * 0.8f, radius * 0.52f), centre, degrees);
    c.Fill(flesh, raster::Radial(centre, radius, Hex("#FFFFFF"), Hex("#EDE4D0")), 1.5f, Hex("#D8CBB0"));
}

// Levels 0 to 2 are listed and any other value draws the drink.
void DrawCoconut(Canvas& c, int level) {
    switch (level) {
        case 0:  // Coconut
            Shadow(c, {64, 100}, 30, 5);
            Coconut(c, {64, 70}, 28);
            break;
        case 1:  // Cracked coconut
            Shadow(c, {64, 102}, 46, 6);
            CoconutHalf(c, {42, 78}, 24, -18);
            CoconutHalf(c, {86, 74}, 24, 14);
            break;
        case 2:  // Coconut bunch
            Shadow(c, {64, 108}, 46, 6);
            // The leaves fan out from one point behind the top nut and must be painted before the
            // nuts, which hide where they meet.
            for (float degrees : {-160.0f, -120.0f, -60.0f, -20.0f})
                Leaf(c, {64, 52}, 46, degrees, Hex("#4E9A2E"));
            Coconut(c, {64, 58}, 20);
            Coconut(c, {44, 86}, 20);
            Coconut(c, {84, 86}, 20);
            break;
        default: {  // Coconut drink
            Shadow(c, {64, 108}, 38, 5);
            c.Fill(raster::Capsule({78, 24}, {70, 64}, 3.0f), Hex("#EB5757"), Outline, Ink);
            // The disc is cut at y = 64 to leave an open half shell. Its cut edge, and the lower
            // end of the straw painted before it, are then covered by the pale ellipse at y = 66.
            c.Fill(raster::Intersect(raster::Circle({64, 66}, 36), raster::Box({64, 86}, {38, 22})),
                   Lit({64, 76}, 36, Husk), Outline, Ink);
            c.Fill(raster::Ellipse({64, 66}, 35, 9), Hex("#FBF7EE"), Outline, Ink);
            c.Fill(raster::Ellipse({64, 66}, 28, 6), Hex("#E9F2F2"));
            // This stick follows the drink's surface, so it stays visible down to its end at (58,
            // 62). The pink half disc comes next and covers its upper end.
            c.Line({46, 30}, {58, 62}, 2.0f, Hex("#8B5A2B"));
            c.Fill(raster::Intersect(raster::Circle({44, 30}, 22), raster::Box({44, 20}, {24, 10})),
                   Hex("#F28CB1"), Outline, Ink);
            Leaf(c, {90, 64}, 26, -40, Hex("#4E9A2E"));
            break;
        }
    }
}

// ---- Tools ----

void Handle(Canvas& c, vec2 a, vec2 b) {
    // Runs from the grip at a to the head at b, so callers must give the ends in that order: the
    // two bindings sit at 72 and 80 percent of the way to b. For the axe the first is centred at
    // about (67.1, 48.6).
    c.Fill(raster::Capsule(a, b, 5.5f), raster::Linear(a, Hex("#A86F3E"), b, Hex("#7A4A25")), Outline, Ink);
    for (float t : {0.72f, 0.8f}) {
        vec2 at = a + (b - a) * t;
        c.Line(at - vec2(5, -2), at + vec2(5, -2), 1.5f, Hex("#4E2D14"));
    }
}

// The two points only set the direction and span of the shine, so each tool picks them to suit its
// own blade.
raster::Paint Steel(vec2 from, vec2 to) {
    return raster::Linear(from, Hex("#EEF2F6"), to, Hex("#7D8894"));
}

void DrawAxe(Canvas& c) {
    Handle(c, {34, 112}, {80, 24});
    // A wedge whose cutting edge is an arc, so it reads as an axe and not a hatchet or a spade.
    Shape wedge =
        raster::Intersect(raster::Polygon({{72, 30}, {96, 14}, {120, 2}, {124, 62}, {100, 50}, {76, 42}}),
                          raster::Circle({78, 34}, 40));
    // The socket is merged with the wedge to share one outline. It is painted over the handle,
    // whose upper end it hides.
    Shape head = raster::Union(wedge, raster::Box({78, 34}, {9, 11}, 3, 30));
    c.Fill(head, Steel({80, 20}, {112, 56}), Outline, Ink);
    // The bright edge is a ring around the same centre as the disc that cut the wedge, (78, 34).
    // Its outer radius of 38 leaves 2 pixels of steel outside it, since the wedge ends at 40. Move
    // the three together.
    c.Fill(raster::Intersect(raster::Ring({78, 34}, 33, 38), wedge), Hex("#FFFFFF"));
    c.Fill(raster::Box({78, 34}, {5, 7}, 2, 30), Hex("#59616A"));
}

void DrawPickaxe(Canvas& c) {
    Handle(c, {34, 112}, {78, 30});
    std::vector<vec2> crescent;
    vec2 centre{78, 66};
    float radius = 46, thickness = 14;
    // Walks the upper edge of the head from -160 to -20 degrees, an arc above the centre. The sine
    // is 0 at both ends and 1 halfway, so the head tapers to points and is 14 pixels thick in the
    // middle, from y = 13 to 27.
    for (int i = 0; i <= 24; ++i) {
        float t = static_cast<float>(i) / 24.0f;
        float angle = glm::radians(-160.0f + 140.0f * t);
        crescent.push_back(centre + vec2(std::cos(angle), std::sin(angle)) *
                                        (radius + thickness * 0.5f * std::sin(t * Pi)));
    }
    // Returns along the lower edge in reverse so the polygon closes around the head. Counting up
    // here instead would make its outline cross itself. Both loops must use the same angles for
    // the tips to meet.
    for (int i = 24; i >= 0; --i) {
        float t = static_cast<float>(i) / 24.0f;
        float angle = glm::radians(-160.0f + 140.0f * t);
        crescent.push_back(centre + vec2(std::cos(angle), std::sin(angle)) *
                                        (radius - thickness * 0.5f * std::sin(t * Pi)));
    }
    c.Fill(raster::Polygon(crescent), Steel({40, 20}, {120, 60}), Outline, Ink);
    // Covers the place where the head crosses the handle, so it has to follow both.
    c.Fill(raster::Box({78, 24}, {7, 8}, 2, 30), Hex("#59616A"), Outline, Ink);
}

void DrawSword(Canvas& c) {
    Shape blade = raster::Polygon({{52, 70}, {100, 20}, {112, 14}, {106, 28}, {58, 76}});
    c.Fill(blade, Steel({60, 60}, {108, 22}), Outline, Ink);
    c.Line({58, 70}, {102, 24}, 1.8f, Hex("#9AA4AF"));
    // The guard hides the lower end of the blade, the grip then starts on top of the guard, and
    // the red stone goes last at their crossing.
    c.Fill(raster::Capsule({38, 60}, {66, 90}, 5), Hex("#F2B01E"), Outline, Ink);
    c.Fill(raster::Capsule({48, 82}, {30, 100}, 4.5f), Hex("#6B3E1E"), Outline, Ink);
    c.Fill(raster::Circle({26, 104}, 6.5f), Hex("#F2B01E"), Outline, Ink);
    c.Fill(raster::Circle({52, 76}, 3.5f), Hex("#D0103A"));
}

void DrawHands(Canvas& c) {
    Shape hand = raster::Box({64, 80}, {22, 22}, 12);
    const std::pair<vec2, vec2> fingers[] = {
        {{48, 66}, {42, 30}}, {{58, 62}, {56, 22}}, {{69, 62}, {71, 24}}, {{80, 66}, {86, 36}}};
    // Fingers and thumb are merged into the palm before the single fill; separate fills would
    // outline each finger across the palm. The pairs run from knuckle to fingertip.
    for (const auto& [from, to] : fingers) hand = raster::Union(hand, raster::Capsule(from, to, 6.5f));
    hand = raster::Union(hand, raster::Capsule({46, 88}, {24, 66}, 7.5f));
    c.Fill(hand, raster::Radial({56, 60}, 60, Hex("#FBD9BC"), Hex("#D9996E")), Outline, Ink);
    // A crease 8 pixels wide, 55 percent of the way up each finger. For the first one, from (48,
    // 66) to (42, 30), it is centred at (44.7, 46.2).
    for (const auto& [from, to] : fingers)
        c.Line(from + (to - from) * 0.55f - vec2(4, 0), from + (to - from) * 0.55f + vec2(4, 0), 1.3f,
               Hex("#B87A52"));
    c.Line({52, 92}, {76, 92}, 1.5f, Hex("#B87A52"));
}

}  // namespace

// Paints over whatever the canvas already holds and does not check the level; each drawing
// function sends levels it does not list to its last picture. A new item type needs its own case
// here, since there is no default and it would otherwise draw nothing.
void DrawItem(Canvas& canvas, ResourceItemType type, int level) {
    switch (type) {
        case ResourceItemType::Wood:
            DrawWood(canvas, level);
            break;
        case ResourceItemType::Stone:
            DrawStone(canvas, level);
            break;
        case ResourceItemType::Coal:
            DrawCoal(canvas, level);
            break;
        case ResourceItemType::Gold:
            DrawGold(canvas, level);
            break;
        case ResourceItemType::RedBerry:
            DrawRedBerry(canvas, level);
            break;
        case ResourceItemType::Bone:
            DrawBone(canvas, level);
            break;
        case ResourceItemType::Mushroom:
            DrawMushroom(canvas, level);
            break;
        case ResourceItemType::Ruby:
            DrawRuby(canvas, level);
            break;
        case ResourceItemType::YellowBerry:
            DrawYellowBerry(canvas, level);
            break;
        case ResourceItemType::Coconut:
            DrawCoconut(canvas, level);
            break;
        case ResourceItemType::PurpleBerry:
            DrawPurpleBerry(canvas, level);
            break;
        // Leaves the canvas untouched, and the caller gets no sign that nothing was drawn.
        case ResourceItemType::Undefined:
            return;
    }
}

// Tools have no levels and no ground shadow. As with items, an undefined tool leaves the canvas as
// it was.
void DrawTool(Canvas& canvas, ToolType tool) {
    switch (tool) {
        case ToolType::Axe:
            DrawAxe(canvas);
            break;
        case ToolType::Pickaxe:
            DrawPickaxe(canvas);
            break;
        case ToolType::Sword:
            DrawSword(canvas);
            break;
        case ToolType::Hands:
            DrawHands(canvas);
            break;
        case ToolType::Undefined:
            break;
    }
}

}  // namespace pictures
