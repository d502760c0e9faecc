#pragma once

#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

// The static mesh renderers of one material on one layer with one shadow setting, standing in one
// 16 m ground cell, merged into a single mesh in world space: one draw however many it holds.
struct StaticBatch {
    std::unique_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;  // held so a batch never outlives what it draws with
    Material* drawnWith = nullptr;       // the material itself, or the default one for renderers without
    int layer = 0;
    bool castShadows = false;
    bool receiveShadows = true;
    int members = 0;
};

// Every enabled static, opaque MeshRenderer (MeshRenderer::staticBatch) in batches, remade before the
// next frame drawn whenever one joins (on the first frame it is drawn) or leaves (disabled). Their placement
// is read when the batches are made: static scenery is placed once as the scene builds and never moves, which
// is what lets a scene with thousands of pieces draw in as many calls as it has materials in each cell it
// covers.
class StaticBatches {
public:
    static void Add(MeshRenderer& renderer);
    static void Remove(MeshRenderer& renderer);
    // The batches as they stand now, remade first when their members changed.
    static const std::vector<StaticBatch>& Current();
    // The same pieces that cast shadows, every material of a layer and cell in one batch: what the
    // shadow map draws.
    static const std::vector<StaticBatch>& Casters();
    static int MemberCount();
    // Drops every member and batch (a static reset).
    static void Clear();
};

}  // namespace engine
