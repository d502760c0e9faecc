/*
 * Registers the camera behaviours and the swipe parameters with a TypeRegistry, so their settings
 * and chosen methods can be reached by name. RegisterCameraTypes is the entry point and calls
 * RegisterFollowTypes partway through, after CameraTouchToMove is in place. Within that order a
 * type comes before those that build on it or refer to it: FollowTransform before its bounded
 * variant, and both camera drivers before the class that shares one camera between them.
 */
#include "game/camera/CameraTypes.h"

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "game/camera/CameraFollowWhileWalking.h"
#include "game/camera/CameraTouchToMove.h"
#include "game/camera/FollowTransform.h"
#include "game/camera/OrthographicBillboard.h"
#include "game/camera/SwipeDetector.h"
#include "game/camera/SyncCamera.h"

namespace {

// Holds the follower and the two types that depend on it. BoundedFollowTransform names
// FollowTransform as its base, so the first two entries must not be swapped.
void RegisterFollowTypes(engine::TypeRegistry& registry) {
    using Zelk::General::FollowTransform;
    registry.Class<FollowTransform>("FollowTransform")
        .Base<engine::Behaviour>()
        .Field("followTransform", &FollowTransform::followTransform)
        .Field("FollowWhenAppNotRunning", &FollowTransform::FollowWhenAppNotRunning)
        .Field("lerp", &FollowTransform::lerp)
        .Field("lerpMovementStrength", &FollowTransform::lerpMovementStrength)
        .Field("lerpRotationStrength", &FollowTransform::lerpRotationStrength)
        .Field("matchRotation", &FollowTransform::matchRotation)
        .Field("followX", &FollowTransform::followX)
        .Field("followY", &FollowTransform::followY)
        .Field("followZ", &FollowTransform::followZ)
        .Field("offset", &FollowTransform::offset)
        .Operation("SetFollowTarget", &FollowTransform::SetFollowTarget)
        .Operation("SetOffset", &FollowTransform::SetOffset)
        .Operation("MatchTarget", &FollowTransform::MatchTarget)
        .Operation("UpdateFollow", &FollowTransform::UpdateFollow);
    // Lists only what it adds; the follow settings are declared once, on the base.
    registry.Class<BoundedFollowTransform>("BoundedFollowTransform")
        .Base<FollowTransform>()
        .Field("min", &BoundedFollowTransform::min)
        .Field("max", &BoundedFollowTransform::max)
        .Operation("EnableLerp", &BoundedFollowTransform::EnableLerp);
    // Its two references point at types registered by this time, CameraTouchToMove by the caller
    // and FollowTransform above. The following state is private and has no entry, so it begins as
    // true with each new object.
    registry.Class<CameraFollowWhileWalking>("CameraFollowWhileWalking")
        .Base<engine::Behaviour>()
        .Field("touchCamera", &CameraFollowWhileWalking::touchCamera)
        .Field("follow", &CameraFollowWhileWalking::follow)
        .Field("walkingSpeed", &CameraFollowWhileWalking::walkingSpeed)
        .Field("dragInches", &CameraFollowWhileWalking::dragInches);
}

}  // namespace

// The using directive is kept inside the function, so the namespace's names are not opened to the
// rest of the file.
void RegisterCameraTypes(engine::TypeRegistry& registry) {
    using namespace Zelk::General;
    // startZoom is public but has no entry, which fits OnCreate overwriting it from the camera.
    // castPlaneNormal and castPlaneCenter do have entries, yet they count only if set before
    // OnCreate builds the plane. zoomFractionUpdatedAction is left out too, so listeners are added
    // from code.
    registry.Class<CameraTouchToMove>("CameraTouchToMove")
        .Base<engine::Behaviour>()
        .Field("touchInputEnabled", &CameraTouchToMove::touchInputEnabled)
        .Field("cam", &CameraTouchToMove::cam)
        .Field("boundsRenderers", &CameraTouchToMove::boundsRenderers)
        .Field("castPlaneNormal", &CameraTouchToMove::castPlaneNormal)
        .Field("castPlaneCenter", &CameraTouchToMove::castPlaneCenter)
        .Field("touchCameraLerpStrengh", &CameraTouchToMove::touchCameraLerpStrengh)
        .Field("idleCameraLerpStrength", &CameraTouchToMove::idleCameraLerpStrength)
        .Field("zoomRange", &CameraTouchToMove::zoomRange)
        .Field("mouseZoomSpeed", &CameraTouchToMove::mouseZoomSpeed)
        .Field("touchScreenFullZoomInInches", &CameraTouchToMove::touchScreenFullZoomInInches)
        .Field("zoomLerpStrength", &CameraTouchToMove::zoomLerpStrength)
        .Field("mouseWheelZoomStep", &CameraTouchToMove::mouseWheelZoomStep)
        .Field("ignorePressesOverUi", &CameraTouchToMove::ignorePressesOverUi)
        .Operation("ResetCamera", &CameraTouchToMove::ResetCamera)
        .Operation("Enable", &CameraTouchToMove::Enable)
        .Operation("Disable", &CameraTouchToMove::Disable)
        .Operation("EnableTouchInput", &CameraTouchToMove::EnableTouchInput)
        .Operation("KeepWithinBounds", &CameraTouchToMove::KeepWithinBounds);
    RegisterFollowTypes(registry);
    registry.Class<SyncCamera>("SyncCamera")
        .Base<engine::Behaviour>()
        .Field("syncToCamera", &SyncCamera::syncToCamera);
    // A plain group of values with no base, unlike the behaviours around it. It goes in ahead of
    // SwipeDetector, which has a field of the same name.
    registry.Class<SwipeEventParameters>("SwipeEventParameters")
        .Field("swipeDirection", &SwipeEventParameters::swipeDirection)
        .Field("completeWithinTimeFrame", &SwipeEventParameters::completeWithinTimeFrame)
        .Field("minDistanceInInches", &SwipeEventParameters::minDistanceInInches)
        .Field("angleAccuracyThreshold", &SwipeEventParameters::angleAccuracyThreshold);
    registry.Class<SwipeDetector>("SwipeDetector")
        .Base<engine::Behaviour>()
        .Field("swipeEventParameters", &SwipeDetector::swipeEventParameters)
        .Field("swipeCompleteEvent", &SwipeDetector::swipeCompleteEvent)
        .Operation("OnTouchStart", &SwipeDetector::OnTouchStart);
    // Has no settings to list; the entry supplies just the name and the base.
    registry.Class<OrthographicBillboard>("OrthographicBillboard").Base<engine::Behaviour>();
}
