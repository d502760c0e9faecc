#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/render/GpuCounters.h"

// The state at the end of a run as one JSON object, for tests and tools that look at a run from the
// outside (--summary-json). Members, in this order: "scene", "frames", "screen" ([w, h] pixels), then
// one member per section below, then "offlineTimers" and "dialog" while there are any, then "render"
// in a run with graphics: the last frame's {"drawCalls", "programs" (program binds), "triangles"}, "bot"
// in a run the bot played; the game's own run adds "stateHash" last, the hash of every saved value after
// its quit save. A section
// reads the game as a player sees it and never changes it.
//
// Adding a section: write a function returning its JSON (in its own file when it is more than a few
// lines), declare it here and add a row to the section table in RunSummary.cpp. The members already
// there stay as they are: tests read them.
struct RunFacts {
    std::string scene;
    int frames = 0;
    // What the last drawn frame handed to GL; none in a run without graphics.
    std::optional<engine::GpuCounters> render;
    // What the bot did, in a run it played (Bot::Report); last in the summary.
    std::optional<nlohmann::ordered_json> bot;
};

nlohmann::ordered_json BuildRunSummary(const RunFacts& facts);
// False with the reason when the file cannot be written.
bool WriteRunSummary(const std::string& path, const RunFacts& facts, std::string& error);
bool WriteRunSummary(const std::string& path, const nlohmann::ordered_json& summary, std::string& error);

// "board": the items on the board in slot order, each {"type", "level", "slotId"}.
nlohmann::ordered_json BoardSummary();
// "ui": every active button, panel and board slot of the screen canvases, each {"name", "kind"
// ("button", "panel" or "slot"), "rect" ([x, y, w, h] screen pixels from the bottom left), "visible",
// "interactable"}. Interactable means a player's click at its centre reaches it: the pointer
// system's own hit test lands on it (or, for a slot, on the item resting in it) and a button allows
// presses.
nlohmann::ordered_json UiSummary();
// "player": {"position" [x, y, z], "health", "tools" (names, in the order found), "equipped" (a name or
// null)}; null on a scene without the player.
nlohmann::ordered_json PlayerSummary();
// "generators": each {"kind", "position", "health", "depleted"}, in scene order.
nlohmann::ordered_json GeneratorsSummary();
// "resourceItems": the items on the island (burst, resting or flying), each {"type", "level",
// "position", "collected"}.
nlohmann::ordered_json ResourceItemsSummary();
// "dailyReward": each daily reward handler of the active scene, in hierarchy order, as {"saveKey",
// "streak", "claimable", "reward"}: reward is what the next claim gives, each {"type", "level"}.
nlohmann::ordered_json DailyRewardSummary();
// "toolPickups": the tools lying on the island to be found, each {"tool", "position"}.
nlohmann::ordered_json ToolPickupsSummary();
// "camera": the touch camera of the island, {"position" [x, y, z], "zoom" (the field of view in degrees,
// or the orthographic size), "following" (whether it follows the player, null without a follower)};
// null on a scene without one.
nlohmann::ordered_json CameraSummary();
// "targetIndicator": the island's arrow toward a target, {"displaying", "target" (the object's name or
// null), "onScreen", "position" ([x, y] screen pixels from the bottom left of the arrow's pivot)}; null
// on a scene without one.
nlohmann::ordered_json TargetIndicatorSummary();
// "quests": each quest spot of the active scene, in hierarchy order, as {"name", "position" [x, y, z] of
// its spot, "requirements" (each {"type", "level", "present": on the board now}), "completed" (whether
// its completion hook was told in this run; quests keep nothing between runs)}.
nlohmann::ordered_json QuestsSummary();
// "offlineTimers", present only while an offline timer runs: each running timer's key and the seconds
// it has left, to the millisecond ({"Boost": 598.0}).
std::optional<nlohmann::ordered_json> OfflineTimersSummary();
// "dialog", present only while a dialog is open: {"title", "message", "buttons"}, each button {"text",
// "rect" ([x, y, w, h] screen pixels from the bottom left)}, positive button first (PlatformServices.h).
