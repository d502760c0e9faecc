/*
 * Merges the meshes of registered renderers into larger world-space meshes, so many pieces can be
 * drawn in few calls. Add and Remove just edit the member list and mark it dirty; the next Current
 * or Casters call rebuilds both batch lists in one go, so a thousand Adds in a row cost one
 * rebuild. Transforms, materials and layers are read during that rebuild, and the result stands
 * until the list is marked dirty again. The whole state is one shared object without locking.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// Renderers are held by raw pointer, so one must be removed before it dies. For each entry,
// renderers[r->batchSlot] == r; Remove relies on it to find its place without a search.
struct Members {
    std::vector<MeshRenderer*> renderers;
    std::vector<StaticBatch> batches;
    std::vector<StaticBatch> casters;
    bool dirty = false;
};

// Built on first use, so it is ready even for calls made during static initialisation.
Members& State() {
    static Members members;
    return members;
}

// Material, layer, casts, receives, and the ground cell (x, z) the piece stands in: batches cut to
// cells keep the camera's culling worth having, and a cell holds any number of pieces.
using Key = std::tuple<Material*, int, bool, bool, int, int>;
constexpr float CellSize = 16.0f;  // world units per side

// Bake keeps the four vertex lists equally long by filling in defaults, so meshes with and without
// normals, uvs or colours can share one batch.
struct Arrays {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
};

// Appends the mesh's triangles moved into the world by the matrix.
void Bake(const Mesh& from, const glm::mat4& model, Arrays& into) {
    // Indices count from the mesh's own first vertex, so they are shifted by what the batch
    // already holds: with 100 vertices present, triangle (0, 1, 2) becomes (100, 101, 102), or
    // (100, 102, 101) when mirrored.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    const glm::mat3 linear(model);
    const float determinant = glm::determinant(linear);
    // The inverse transpose keeps normals perpendicular under uneven scaling, where the plain
    // matrix would tilt them. A placement flattened to zero volume has no inverse, so its normals
    // are left unturned.
    const glm::mat3 normalMatrix =
        std::abs(determinant) > 1e-12f ? glm::transpose(glm::inverse(linear)) : glm::mat3(1.0f);
    const auto& positions = from.Positions();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        into.positions.push_back(glm::vec3(model * glm::vec4(positions[i], 1.0f)));
        const glm::vec3 normal = i < from.Normals().size() ? from.Normals()[i] : glm::vec3(0.0f, 0.0f, -1.0f);
        const glm::vec3 turned = normalMatrix * normal;
        const float length = glm::length(turned);
        into.normals.push_back(length > 1e-12f ? turned / length : normal);
        into.uvs.push_back(i < from.Uvs().size() ? from.Uvs()[i] : glm::vec2(0.0f));
        into.colors.push_back(i < from.Colors().size() ? from.Colors()[i] : Color::White);
    }
    // A mirroring placement turns the winding round; baked, the mesh is drawn unmirrored, so the
    // triangles are turned back.
    const auto& indices = from.Indices();
    // The bound i + 2 leaves out an incomplete triangle at the end.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        into.indices.push_back(base + indices[i]);
        if (determinant < 0.0f) {
            into.indices.push_back(base + indices[i + 2]);
            into.indices.push_back(base + indices[i + 1]);
        } else {
            into.indices.push_back(base + indices[i + 1]);
            into.indices.push_back(base + indices[i + 2]);
        }
    }
}

// drawnWith is the material to draw with; material is copied from the renderer and stays null
// where the default stands in.
StaticBatch MakeBatch(const MeshRenderer& renderer, Material* material, int layer) {
    StaticBatch batch;
    batch.material = renderer.material;
    batch.drawnWith = material;
    batch.layer = layer;
    batch.castShadows = renderer.castShadows;
    batch.receiveShadows = renderer.receiveShadows;
    return batch;
}

// Relies on arrays[i] belonging to batches[i]. The arrays are moved from and left without usable
// contents.
void Finish(std::vector<StaticBatch>& batches, std::vector<Arrays>& arrays) {
    for (std::size_t i = 0; i < batches.size(); ++i) {
        auto mesh = std::make_unique<Mesh>();
        mesh->name = "StaticBatch";
        mesh->SetPositions(std::move(arrays[i].positions));
        mesh->SetNormals(std::move(arrays[i].normals));
        mesh->SetUvs(std::move(arrays[i].uvs));
        mesh->SetColors(std::move(arrays[i].colors));
        mesh->SetIndices(std::move(arrays[i].indices));
        batches[i].mesh = std::move(mesh);
    }
}

// Bakes every member again from its source mesh. A shadow-casting piece goes into both lists, once
// under its full key and once under layer and cell alone.
void Rebuild(Members& state) {
    state.batches.clear();
    state.casters.clear();
    std::map<Key, std::size_t> found;
    // The shadow map needs depth alone, so its batches join every material of a cell.
    std::map<std::tuple<int, int, int>, std::size_t> foundCasters;
    std::vector<Arrays> arrays;
    std::vector<Arrays> casterArrays;
    for (MeshRenderer* renderer : state.renderers) {
        if (!renderer->mesh || renderer->mesh->VertexCount() == 0) continue;
        Material* material = renderer->material ? renderer->material.get() : &MeshRenderer::DefaultMaterial();
        const int layer = renderer->GetGameObject().Layer();
        // The bounds centre picks the cell, so a piece goes whole into one batch even where it
        // reaches over the edge.
        const glm::vec3 center = renderer->WorldBounds().center;
        // Floor rather than a plain cast, which rounds towards zero: x = -0.5 belongs to cell -1,
        // while a cast would put it in cell 0 and make that cell twice as wide.
        const int cellX = static_cast<int>(std::floor(center.x / CellSize));
        const int cellZ = static_cast<int>(std::floor(center.z / CellSize));
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        Key key{material, layer, renderer->castShadows, renderer->receiveShadows, cellX, cellZ};
        // The size before the push is the index the new batch will get. If the key is known,
        // try_emplace leaves the stored index alone and at points to the earlier batch. Batch and
        // arrays are pushed together to keep their indices in step.
        auto [at, added] = found.try_emplace(key, state.batches.size());
        if (added) {
            state.batches.push_back(MakeBatch(*renderer, material, layer));
            arrays.emplace_back();
        }
        Bake(*renderer->mesh, model, arrays[at->second]);
        ++state.batches[at->second].members;
        if (!renderer->castShadows) continue;
        auto [caster, addedCaster] = foundCasters.try_emplace({layer, cellX, cellZ}, state.casters.size());
        if (addedCaster) {
            state.casters.push_back(MakeBatch(*renderer, &MeshRenderer::DefaultMaterial(), layer));
            casterArrays.emplace_back();
        }
        Bake(*renderer->mesh, model, casterArrays[caster->second]);
        ++state.casters[caster->second].members;
    }
    Finish(state.batches, arrays);
    Finish(state.casters, casterArrays);
    state.dirty = false;
}
}  // namespace

// Adding a renderer twice does nothing, since a slot of 0 or more means it is already in the list.
void StaticBatches::Add(MeshRenderer& renderer) {
    Members& state = State();
    if (renderer.batchSlot >= 0) return;
    renderer.batchSlot = static_cast<int>(state.renderers.size());
    state.renderers.push_back(&renderer);
    state.dirty = true;
}

// A renderer that is not in the list is ignored. The slot is checked against the stored pointer
// before anything is moved.
void StaticBatches::Remove(MeshRenderer& renderer) {
    Members& state = State();
    const int slot = renderer.batchSlot;
    if (slot < 0 || slot >= static_cast<int>(state.renderers.size()) ||
        state.renderers[static_cast<std::size_t>(slot)] != &renderer)
        return;
    // Order does not matter within a batch, so the last takes the leaver's slot: a scene torn down
    // leaves in linear time.
    MeshRenderer* last = state.renderers.back();
    // Removing A from [A, B, C] gives [C, B], with C's slot now 0.
    state.renderers[static_cast<std::size_t>(slot)] = last;
    last->batchSlot = slot;
    state.renderers.pop_back();
    // Must come after the slot update above: when the leaver is itself the last entry, that update
    // writes to the same renderer and would undo the -1.
    renderer.batchSlot = -1;
    state.dirty = true;
}

// The reference stays valid, but a later rebuild or Clear replaces the batches and their meshes,
// so pointers into them should not be kept across changes.
const std::vector<StaticBatch>& StaticBatches::Current() {
    Members& state = State();
    if (state.dirty) Rebuild(state);
    return state.batches;
}

const std::vector<StaticBatch>& StaticBatches::Casters() {
    Members& state = State();
    if (state.dirty) Rebuild(state);
    return state.casters;
}

// Counts registered renderers, including those a rebuild skips for having no vertices.
int StaticBatches::MemberCount() {
    return static_cast<int>(State().renderers.size());
}

// The slots are reset first, or a later Add would take these renderers for members and ignore
// them. The fresh state is not dirty, which fits its empty lists.
void StaticBatches::Clear() {
    for (MeshRenderer* renderer : State().renderers) renderer->batchSlot = -1;
    State() = Members{};
}

}  // namespace engine
