// The island's sections of the run summary: the player, the generators, the resource items and the
// quests.
#include <algorithm>

#include "app/RunSummary.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFollowWhileWalking.h"
#include "game/camera/CameraTouchToMove.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerToolsController.h"
#include "game/player/PlayerToolsInventory.h"
#include "game/quests/QuestBoardLink.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestTrigger.h"
#include "game/resource/RegrowingGenerator.h"
#include "game/resource/ResourceGenerator.h"
#include "game/resource/ResourceItem.h"
#include "game/ui/TargetIndicator.h"

namespace {

// Gives a point as a plain [x, y, z] array, the shape the player, generator, item, camera and
// quest sections share. The target indicator writes its own two-number array instead.
nlohmann::ordered_json Position(const glm::vec3& at) {
    return nlohmann::ordered_json::array({at.x, at.y, at.z});
}

// Every component of type T in the active scene, in hierarchy order.
template <class T>
std::vector<T*> InActiveScene() {
    std::vector<T*> found;
    // Goes root by root, so one root's components come before the next root's. A component whose
    // object is already marked for destruction is left out, otherwise the summary would list
    // something that is on its way out of the scene.
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
        for (auto* component : root->GetComponentsInChildren<T>(true))
            if (!component->GetGameObject().IsPendingDestroy()) found.push_back(component);
    return found;
}

}  // namespace

// JSON null when the scene has no player, otherwise an object for the first player in hierarchy
// order; further ones are ignored.
nlohmann::ordered_json PlayerSummary() {
    auto players = InActiveScene<PlayerController>();
    if (players.empty()) return nullptr;
    PlayerController* player = players.front();
    nlohmann::ordered_json out;
    out["position"] = Position(player->GetTransform().Position());
    out["health"] = player->CurrentHealth();
    auto tools = nlohmann::ordered_json::array();
    // A player without an inventory component still gets an empty "tools" array, so a reader of
    // the summary need not handle a missing list.
    if (auto* inventory = player->GetComponent<Player::PlayerToolsInventory>())
        for (ToolType tool : inventory->Tools) tools.push_back(std::string(ToString(tool)));
    out["tools"] = tools;
    auto* controller = player->GetComponent<Player::PlayerToolsController>();
    // A missing controller counts as Undefined, so "no controller" and "nothing equipped" both end
    // up as null in "equipped".
    const ToolType equipped = controller ? controller->CurrentEquippedTool() : ToolType::Undefined;
    // Both arms of the conditional must have one type, hence the JSON value built explicitly
    // around nullptr.
    out["equipped"] = equipped == ToolType::Undefined
                          ? nlohmann::ordered_json(nullptr)
                          : nlohmann::ordered_json(std::string(ToString(equipped)));
    return out;
}

// One entry per generator in hierarchy order; a scene without generators gives an empty array, not
// null.
nlohmann::ordered_json GeneratorsSummary() {
    auto out = nlohmann::ordered_json::array();
    for (auto* generator : InActiveScene<Resource::ResourceGenerator>()) {
        nlohmann::ordered_json entry;
        entry["kind"] = std::string(ToString(generator->GeneratorType()));
        entry["position"] = Position(generator->GetTransform().Position());
        entry["health"] = generator->CurrentHealth();
        entry["depleted"] = generator->HasBeenDepleted();
        // "regrowsIn" is present only on generators of the regrowing kind. For the others the key
        // is absent, which tells them apart from a regrowing one with zero seconds left.
        if (auto* regrowing = dynamic_cast<Resource::RegrowingGenerator*>(generator))
            entry["regrowsIn"] = regrowing->RegrowSecondsLeft();
        out.push_back(entry);
    }
    return out;
}

// Collected items are listed too, marked by "collected", for as long as their object is not
// pending destruction.
nlohmann::ordered_json ResourceItemsSummary() {
    auto out = nlohmann::ordered_json::array();
    for (auto* item : InActiveScene<Resource::ResourceItem>()) {
        nlohmann::ordered_json entry;
        entry["type"] = std::string(ToString(item->ItemType()));
        entry["level"] = item->ItemLevel();
        entry["position"] = Position(item->GetTransform().Position());
        entry["collected"] = item->IsCollected();
        out.push_back(entry);
    }
    return out;
}

// Null without a touch camera. The position comes from the component's CurrentPosition(), not from
// the transform as in the other sections.
nlohmann::ordered_json CameraSummary() {
    auto cameras = InActiveScene<Zelk::General::CameraTouchToMove>();
    if (cameras.empty()) return nullptr;
    const auto* touch = cameras.front();
    nlohmann::ordered_json out;
    out["position"] = Position(touch->CurrentPosition());
    out["zoom"] = touch->CurrentZoomLevel();
    const auto* walker = touch->GetComponent<CameraFollowWhileWalking>();
    // Three outcomes: true or false from the follow component, and null when the camera has none.
    out["following"] =
        walker ? nlohmann::ordered_json(walker->IsFollowing()) : nlohmann::ordered_json(nullptr);
    return out;
}

nlohmann::ordered_json TargetIndicatorSummary() {
    auto indicators = InActiveScene<Zelk::General::TargetIndicator::TargetIndicator>();
    if (indicators.empty()) return nullptr;
    const auto* indicator = indicators.front();
    nlohmann::ordered_json out;
    out["displaying"] = indicator->IsDisplaying();
    const auto* target = indicator->Target();
    // Null when the indicator has no target, so an absent target cannot be confused with one whose
    // name is empty.
    out["target"] = target ? nlohmann::ordered_json(target->Name()) : nlohmann::ordered_json(nullptr);
    out["onScreen"] = indicator->TargetIsOnScreen();
    if (auto* arrow = indicator->indicator.Get()) {
        // The layout is refreshed before the position is read, so that the reading does not come
        // from an earlier layout. Only x and y are written.
        arrow->RefreshLayout();
        const glm::vec3 at = arrow->GetTransform().Position();
        out["position"] = nlohmann::ordered_json::array({at.x, at.y});
    } else {
        out["position"] = nullptr;
    }
    return out;
}

nlohmann::ordered_json QuestsSummary() {
    auto out = nlohmann::ordered_json::array();
    for (auto* trigger : InActiveScene<Quests::QuestTrigger>()) {
        const auto& info = trigger->Info();
        // A trigger without quest info has no name or requirements to report and is skipped, so
        // the array may be shorter than the number of triggers.
        if (!info) continue;
        nlohmann::ordered_json entry;
        entry["name"] = info->Name();
        entry["position"] = Position(trigger->GetTransform().Position());
        auto requirements = nlohmann::ordered_json::array();
        // Each braced list of key and value pairs becomes one JSON object, so a quest with two
        // requirements gives an array of two objects.
        for (const Quests::QuestRequirement& requirement : info->Requirements())
            requirements.push_back({{"type", std::string(ToString(requirement.ItemType()))},
                                    {"level", requirement.ItemLevel()},
                                    {"present", requirement.IsPresentOnBoard()}});
        entry["requirements"] = requirements;
        auto* progress = trigger->GetComponent<Quests::QuestProgress>();
        // One completion is enough: counts of 1 and 5 both give true, while a count of 0 or a
        // trigger without a progress component gives false.
        entry["completed"] = progress && progress->Completions() > 0;
        out.push_back(entry);
    }
    return out;
}
