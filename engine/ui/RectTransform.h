#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class TypeRegistry;

// The rectangle of a UI element, kept beside its object's Transform. The anchors are fractions of the
// parent's rectangle (0..1); with both anchors at one point the element has the size sizeDelta, with
// them apart it stretches with the parent and sizeDelta is what it adds to the anchored span. The pivot
// (0..1 across the element) is the point that sits at anchoredPosition, measured from the anchors'
// reference point. Rotation and local scale are the Transform's. Units are the canvas's: pixels of the
// reference resolution on a screen canvas, the canvas object's local units on a world canvas.
//
// The Transform stays the truth about placement: code that moves the object directly (a dragged item)
// moves its anchored position with it, and a parent that changes size carries its children along. An
// element read from data is placed by its anchoredPosition; a "position" beside it is overridden.
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const glm::vec2& value);
    glm::vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const glm::vec2& value);
    glm::vec2 Pivot() const { return pivot; }
    void SetPivot(const glm::vec2& value);  // keeps the rectangle's anchors, moves the rectangle
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const glm::vec2& value);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& value);
    // The lower-left and upper-right corners measured from the lower-left and upper-right anchors.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(const glm::vec2& value);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(const glm::vec2& value);
    // Sets all four in one go: anchors, and the offsets from them (0, 0 for both fills the anchors).
    void SetAnchorsAndOffsets(const glm::vec2& min, const glm::vec2& max, const glm::vec2& offsetMin = {0, 0},
                              const glm::vec2& offsetMax = {0, 0});

    // The rectangle in the element's own space: the pivot is the origin.
    engine::Rect Rect() const;
    // The corners in world space in the order bottom-left, top-left, top-right, bottom-right. On a screen
    // overlay canvas world space is screen pixels.
    std::array<glm::vec3, 4> GetWorldCorners();
    std::array<glm::vec3, 4> GetLocalCorners() const;

    // The parent's RectTransform, null at the top of a UI tree.
    RectTransform* ParentRectTransform() const;
    // The nearest canvas on this object or above it, null outside any canvas.
    Canvas* GetCanvas() const;

    // Brings the Transform in line with the rectangle: from the anchors of the parent's present size.
    void Sync();
    // Brings this element and every one above it in line now, canvas placement included, rather than at
    // the frame's layout pass.
    void RefreshLayout();
    // The same without placing the canvas, for callers that placed it already (a hit test going
    // through every target of one canvas).
    void SyncIfStale();
    // Sync for the object and its descendants, parents first.
    static void SyncTree(GameObject& root);
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    // Counts the changes to any rectangle's anchors, size or pivot (and new rectangles). A layout
    // computed at one count holds while the count stands: the frame's layout pass and the queries
    // skip whatever was brought in line at the present count.
    static std::uint64_t LayoutEpoch();
    // Something outside the rectangles changed what they depend on (a canvas's area).
    static void InvalidateLayout();

protected:
    void OnCreate() override;

private:
    friend class Canvas;
    friend void RegisterUiTypes(TypeRegistry& registry);

    // The point in the parent's space that the anchored position is measured from.
    glm::vec2 AnchorReference() const;
    // The rectangle's size, cached per layout epoch and parent.
    glm::vec2 Size() const;
    void Apply(const glm::vec2& anchored);
    void SyncChildren();
    std::uint64_t ParentId() const;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    // What the last Sync wrote, to tell direct moves of the Transform from our own.
    bool synced = false;
    glm::vec2 writtenPosition{0.0f};
    glm::vec2 writtenReference{0.0f};
    std::uint64_t writtenParent = 0;
    std::uint64_t syncedEpoch = 0;  // the layout epoch of the last Sync; 0: never

    // Size() and ParentRectTransform() as last worked out, for the epoch and parent object they
    // were worked out under.
    mutable glm::vec2 cachedSize{0.0f};
    mutable std::uint64_t cachedSizeEpoch = 0;
    mutable std::uint64_t cachedSizeParent = 0;
    mutable Ref<RectTransform> cachedParentRect;
    mutable std::uint64_t cachedParentId = 0;
    mutable std::uint64_t cachedParentEpoch = 0;
};

}  // namespace engine
