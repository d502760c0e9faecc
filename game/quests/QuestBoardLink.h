#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class QuestItemAvailableHandler;

namespace Quests {

class QuestPreviewDisplay;

// The island's tie between the quest panel and the board, which comes from the board's own template
// and so cannot carry island wiring: it puts a QuestItemAvailableHandler on the board before the board
// wires its features, keeps the panel's marks in step through it, and takes a completed quest's items
// off the board. A quest that leaves its items behind could be completed over and over with one set.
class QuestBoardLink : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> boardRoot;  // the board's instance; its MergeboardManager is inside
    engine::Ref<QuestPreviewDisplay> display;

    // One board item for each requirement of the quest the panel shows, each item taken once; told
    // from the panel's complete hook, after the go check found them all.
    void TakeShownQuestItems();

    QuestItemAvailableHandler* Handler() const { return handler.Get(); }

protected:
    void OnCreate() override;

private:
    void Refresh();

    engine::Ref<QuestItemAvailableHandler> handler;
};

// A quest spot's record of this run's completions, told by the quest's completion hook. Quests keep
// nothing between runs.
class QuestProgress : public engine::Behaviour {
public:
    void MarkCompleted() { ++completions; }
    int Completions() const { return completions; }

private:
    int completions = 0;
};

}  // namespace Quests
