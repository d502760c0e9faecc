/*
 * Closes a run and prints its text report. EndRun takes the screenshot, the dev tools' last step
 * and the summary's facts before host.Quit(), then adds the state hash, writes the summary file
 * and, for a headless run, prints the report. A failed step only turns the exit code to failure,
 * so the quit and the later steps still happen. The report takes its figures straight from the
 * scenes, the offline timers and the merge items, not from the summary.
 */
#include "app/RunReport.h"

#include "app/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/DevTools.h"
#include "app/Host.h"
#include "app/RunSummary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/IPlatformBackend.h"
#include "engine/render/Renderer.h"
#include "game/idle/OfflineTimerManager.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeItemManager.h"

namespace {

// Counts every root and all its descendants with an explicit stack instead of recursion, so a deep
// hierarchy costs heap and not call stack. A root with two children, one of which has a child,
// gives 4.
std::size_t CountObjects(const engine::Scene& scene) {
    std::size_t count = 0;
    std::vector<engine::Transform*> stack;
    for (auto* root : scene.RootObjects()) stack.push_back(&root->GetTransform());
    while (!stack.empty()) {
        auto* at = stack.back();
        stack.pop_back();
        ++count;
        for (auto* child : at->Children()) stack.push_back(child);
    }
    return count;
}

// "merge board: 2 items: 23 Wood 0, 24 Stone 1", in slot order.
std::string DescribeBoard() {
    std::vector<std::pair<int, std::string>> items;
    for (const auto& ref : Merge::MergeItemManager::ActiveMergeItems()) {
        auto* item = ref.Get();
        // The count printed below is of the items that pass here, not of all references the
        // manager holds: an empty reference, an item without info and one about to be destroyed
        // are left out.
        if (!item || !item->MergeItemInfo() || item->GetGameObject().IsPendingDestroy()) continue;
        const auto& info = *item->MergeItemInfo();
        items.emplace_back(info.SlotId(),
                           fmt::format("{} {} {}", info.SlotId(), ToString(info.Type()), info.Level()));
    }
    // Pairs compare by slot number first, so slot 9 comes before slot 10, which sorting the texts
    // alone would reverse; the text decides only between equal slots.
    std::sort(items.begin(), items.end());
    std::string text = fmt::format("merge board: {} items", items.size());
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? ": " : ", ") + items[i].second;
    return text;
}

}  // namespace

int EndRun(const Options& options, Host& host, DevTools& tools, int frames, const Bot* bot) {
    int exitCode = EXIT_SUCCESS;
    if (!options.screenshot.empty()) {
        auto* renderer = host.Renderer();
        // A screenshot asked for in a run without a renderer counts as a failure, not as something
        // to pass over.
        if (!renderer || !renderer->CaptureScreenshot(options.screenshot)) exitCode = EXIT_FAILURE;
    }
    if (!tools.BeforeRunEnds()) exitCode = EXIT_FAILURE;
    std::optional<nlohmann::ordered_json> summary;
    if (!options.summaryJson.empty()) {
        RunFacts facts{engine::SceneManager::ActiveScene().Name(), frames, std::nullopt, std::nullopt};
        // Both optional facts stay empty when their source is absent, and BuildRunSummary then
        // leaves out the member.
        if (const auto* renderer = host.Renderer()) facts.render = renderer->LastFrameStats().issued;
        if (bot) facts.bot = bot->Report();
        summary = BuildRunSummary(facts);
    }
    // A run that ends by its frame count still quits the way a player's does.
    host.Quit();
    if (summary) {
        // After the quit save, so the hash is of what the next start reads.
        (*summary)["stateHash"] = host.StateHash();
        std::string error;
        if (!WriteRunSummary(options.summaryJson, *summary, error)) {
            engine::Log::Error("The run summary was not written: {}", error);
            exitCode = EXIT_FAILURE;
        }
    }
    if (options.headless)
        PrintHeadlessReport(std::cout, host, frames, exitCode == EXIT_SUCCESS ? options.screenshot : "");
    return exitCode;
}

void PrintHeadlessReport(std::ostream& out, Host& host, int frames, const std::string& screenshot) {
    auto active = engine::SceneManager::ActiveScene();
    std::size_t objects = CountObjects(active) + CountObjects(engine::SceneManager::PersistentScene());
    // The seconds are the frame count times the frame time the backend reports now: 120 frames at
    // 1/60 s print as 2.
    out << "scene loaded: " << active.Name() << "\n"
        << "frames run: " << frames << " (" << frames * host.Backend().FrameTime() << " s)\n"
        << "objects alive: " << objects << "\n"
        << "components alive: " << host.GetEngine().LiveComponentCount() << "\n";
    for (const auto& [key, timer] : Zelk::IdleTime::OfflineTimerManager::GetActiveTimers())
        out << "offline timer " << key << ": " << fmt::format("{:.3f}", timer->TimeRemaining())
            << " s left\n";
    out << DescribeBoard() << "\n";
    if (!screenshot.empty()) out << "screenshot: " << screenshot << "\n";
}
