/*
 * Builds a single-tile Detour navigation mesh from triangles, and writes it to or reads it from a
 * file. NavGeometry::Add collects meshes in world space, BuildNavMeshData runs them through
 * Recast's voxel steps and hands the outcome to Detour, and NavMeshData owns the finished mesh.
 * Save stores the tile's raw bytes and Load checks them before giving them back to Detour.
 * Building and loading report failure with a null result and a message in error, saving with false
 * and a message.
 */
#include "engine/nav/NavBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

void NavGeometry::Add(const std::vector<glm::vec3>& positions,
                      const std::vector<std::uint32_t>& triangleIndices, const glm::mat4& toWorld) {
    // Taken before the new vertices go in, as it shifts this mesh's indices into the shared list:
    // after 8 earlier vertices, index 0 becomes 8.
    const int first = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + positions.size());
    for (const auto& position : positions) vertices.push_back(glm::vec3(toWorld * glm::vec4(position, 1.0f)));
    // A mirroring placement turns the triangles over; Recast judges slopes by their winding.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    // One or two indices left over at the end do not make a triangle and are skipped.
    for (std::size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
        const int a = first + static_cast<int>(triangleIndices[i]);
        const int b = first + static_cast<int>(triangleIndices[i + 1]);
        const int c = first + static_cast<int>(triangleIndices[i + 2]);
        // Recast takes cross(b - a, c - a) as the side that is walked on, as the meshes do for their front.
        indices.insert(indices.end(),
                       mirrored ? std::initializer_list<int>{a, c, b} : std::initializer_list<int>{a, b, c});
    }
}

NavMeshData::NavMeshData() : mesh(dtAllocNavMesh()) {}

NavMeshData::~NavMeshData() {
    // Frees the tile data too, because the mesh is initialised with DT_TILE_FREE_DATA.
    dtFreeNavMesh(mesh);
}

namespace {
// The file: this tag, then the tile's own data, which carries Detour's magic and version and is checked
// by Detour when it is read back.
constexpr char kFileTag[8] = {'M', 'I', 'N', 'A', 'V', '0', '0', '1'};
}  // namespace

bool NavMeshData::Save(const std::string& path, std::string& error) const {
    // Detour offers getTile publicly only on a const mesh, and a const method does not make the
    // mesh behind the pointer const.
    const dtNavMesh& constMesh = *mesh;
    const dtMeshTile* tile = constMesh.getTile(0);
    // Tested before the file is opened, since opening truncates: a mesh without data leaves an
    // existing file as it was.
    if (!tile || !tile->header || tile->dataSize <= 0) {
        error = "the mesh has no tile";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(kFileTag, sizeof(kFileTag));
    file.write(reinterpret_cast<const char*>(tile->data), tile->dataSize);
    // Covers a failed open as well, because a stream that could not open stays in its failed state
    // through the writes.
    if (!file) {
        error = "the file could not be written";
        return false;
    }
    return true;
}

std::unique_ptr<NavMeshData> NavMeshData::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "the file could not be opened";
        return nullptr;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Makes sure the tag and a whole header are there before either is read.
    if (bytes.size() <= sizeof(kFileTag) + sizeof(dtMeshHeader) ||
        std::memcmp(bytes.data(), kFileTag, sizeof(kFileTag)) != 0) {
        error = "the file is not a navigation mesh of this version";
        return nullptr;
    }
    const int size = static_cast<int>(bytes.size() - sizeof(kFileTag));
    // Detour trusts the counts in the header; a cut or padded file is refused before it reads them.
    dtMeshHeader header;
    // Copied out rather than read through a cast pointer, so neither alignment nor aliasing
    // matters.
    std::memcpy(&header, bytes.data() + sizeof(kFileTag), sizeof(header));
    const int counts[] = {header.vertCount,       header.polyCount,       header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount};
    // A negative count would turn into a huge size in the sum below; the upper bound keeps the
    // products small enough for 64-bit arithmetic.
    if (std::any_of(std::begin(counts), std::end(counts),
                    [](int count) { return count < 0 || count > (1 << 24); })) {
        error = "the navigation data in the file is damaged";
        return nullptr;
    }
    // Detour pads each section of a tile to a multiple of 4 bytes, so 10 becomes 12 and 12 stays
    // 12.
    auto aligned = [](std::size_t bytes) { return static_cast<long long>((bytes + 3) & ~std::size_t(3)); };
    // Adds up the sections of a Detour tile as the header counts them. The total must equal the
    // bytes after the tag exactly, so a file that is short or long by even one byte is refused.
    const long long expected = aligned(sizeof(dtMeshHeader)) + aligned(sizeof(float) * 3 * header.vertCount) +
                               aligned(sizeof(dtPoly) * header.polyCount) +
                               aligned(sizeof(dtLink) * header.maxLinkCount) +
                               aligned(sizeof(dtPolyDetail) * header.detailMeshCount) +
                               aligned(sizeof(float) * 3 * header.detailVertCount) +
                               aligned(4 * static_cast<std::size_t>(header.detailTriCount)) +
                               aligned(sizeof(dtBVNode) * header.bvNodeCount) +
                               aligned(sizeof(dtOffMeshConnection) * header.offMeshConCount);
    if (expected != size) {
        error = "the navigation data in the file is damaged";
        return nullptr;
    }
    // Detour will release this block with dtFree, so it has to come from dtAlloc; the vector's own
    // memory could not be handed over.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
    std::memcpy(data, bytes.data() + sizeof(kFileTag), static_cast<std::size_t>(size));
    auto result = std::make_unique<NavMeshData>();
    if (dtStatusFailed(result->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // The mesh takes ownership only when init succeeds, so a refused block is still ours to
        // free.
        dtFree(data);
        error = "the navigation data in the file is damaged or from another version";
        return nullptr;
    }
    const dtNavMesh& constMesh = *result->mesh;
    // The count is not stored separately in the file; the tile header has it.
    result->polygonCount = constMesh.getTile(0)->header->polyCount;
    return result;
}

namespace {

// Frees Recast's intermediate results however the build ends.
struct Intermediate {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~Intermediate() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// Detour's default query filter passes a polygon only if its flags share a bit with the filter's
// include flags, so a polygon left at 0 would never be found.
constexpr unsigned short kWalkableFlag = 1;

}  // namespace

std::unique_ptr<NavMeshData> BuildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings,
                                              std::string& error) {
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);
    if (vertexCount == 0 || triangleCount == 0) {
        error = "no walkable geometry was found";
        return nullptr;
    }
    // Recast reads a flat float array, which works because a glm::vec3 is three floats in a row.
    const float* vertices = &geometry.vertices[0].x;

    rcConfig config{};
    // Without a given size, a third of the agent's radius is used but at least 0.05: radius 0.6
    // gives 0.2, radius 0.1 gives 0.05.
    config.cs = settings.cellSize > 0.0f ? settings.cellSize : std::max(settings.agentRadius / 3.0f, 0.05f);
    config.ch = settings.cellHeight > 0.0f ? settings.cellHeight : config.cs * 0.5f;
    config.walkableSlopeAngle = std::clamp(settings.agentMaxSlope, 0.0f, 89.0f);
    // From here sizes are counted in cells, rounded against the agent: height and radius up, climb
    // down. With cs 0.25 and ch 0.125, height 1.8 becomes 15 cells, climb 0.4 becomes 3 and radius
    // 0.6 becomes 3.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Both areas are in cells, so their real size follows cs. At 0.25, isolated regions below 64
    // cells (4 square units) are dropped, and regions below 400 cells (25 square units) are merged
    // into neighbours where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    // Detour's own limit per polygon; dtCreateNavMeshData refuses more.
    config.maxVertsPerPoly = 6;
    // The two detail settings are in world units, not cells.
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    // False turns off Recast's logging and timers.
    rcContext context(false);
    Intermediate built;
    if (!rcCreateHeightfield(&context, *built.solid, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch)) {
        error = "the height field could not be made";
        return nullptr;
    }
    // Zero is Recast's unwalkable area. The marking step only sets triangles that are flat enough,
    // so the rest must start at zero.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount,
                            geometry.indices.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.indices.data(), areas.data(),
                              triangleCount, *built.solid, config.walkableClimb)) {
        error = "the triangles could not be sampled";
        return nullptr;
    }
    // The first filter can make low obstacles walkable when they lie within climbing reach; the
    // next two take away ledges and places without enough headroom. They run in this order so that
    // spans added by the first are also tested by the others.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *built.solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *built.solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *built.solid);
    // Each step reads what an earlier one produced, and the chain stops at the first failure.
    // Eroding by the agent's radius comes before regions are built, so the mesh describes where
    // the agent's centre may go. The distance field has to exist before the regions grow from it.
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *built.solid,
                                   *built.compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *built.compact) ||
        !rcBuildDistanceField(&context, *built.compact) ||
        !rcBuildRegions(&context, *built.compact, 0, config.minRegionArea, config.mergeRegionArea) ||
        !rcBuildContours(&context, *built.compact, config.maxSimplificationError, config.maxEdgeLen,
                         *built.contours) ||
        !rcBuildPolyMesh(&context, *built.contours, config.maxVertsPerPoly, *built.polygons) ||
        !rcBuildPolyMeshDetail(&context, *built.polygons, *built.compact, config.detailSampleDist,
                               config.detailSampleMaxError, *built.detail)) {
        error = "the walkable area could not be traced";
        return nullptr;
    }
    // The steps can succeed and still leave nothing, for instance when the slopes are too steep or
    // the areas too small.
    if (built.polygons->npolys == 0) {
        error = "no walkable geometry was found";
        return nullptr;
    }
    // Recast leaves polygon flags at 0; setting them is up to the caller.
    for (int i = 0; i < built.polygons->npolys; ++i)
        if (built.polygons->areas[i] == RC_WALKABLE_AREA) built.polygons->flags[i] = kWalkableFlag;

    dtNavMeshCreateParams params{};
    params.verts = built.polygons->verts;
    params.vertCount = built.polygons->nverts;
    params.polys = built.polygons->polys;
    params.polyAreas = built.polygons->areas;
    params.polyFlags = built.polygons->flags;
    params.polyCount = built.polygons->npolys;
    params.nvp = built.polygons->nvp;
    params.detailMeshes = built.detail->meshes;
    params.detailVerts = built.detail->verts;
    params.detailVertsCount = built.detail->nverts;
    params.detailTris = built.detail->tris;
    params.detailTriCount = built.detail->ntris;
    // These three are in world units again, unlike their namesakes in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // The polygon vertices are whole cell counts, so Detour needs this origin together with cs and
    // ch to place them in the world.
    rcVcopy(params.bmin, built.polygons->bmin);
    rcVcopy(params.bmax, built.polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // Packs copies of the arrays into one new block, so Recast's results can be freed when this
    // function returns.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation data could not be made (too many polygons for one tile?)";
        return nullptr;
    }
    auto result = std::make_unique<NavMeshData>();
    // Success passes the block to the mesh, which frees it later; on failure it is freed here.
    if (dtStatusFailed(result->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "the navigation data could not be read back";
        return nullptr;
    }
    result->polygonCount = built.polygons->npolys;
    return result;
}

}  // namespace engine
