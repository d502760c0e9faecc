#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"

namespace Player {
class PlayerCollectResourceItem;
}
namespace Resource {
class ResourceGenerator;
}

// A player made of code, for runs nobody watches (--bot): it looks at the game through what is on
// screen and in the scene (the generators, the items on the ground, the board's items, the buttons a
// click would reach), never through the saves, and plays it with the joystick and the pointer as a
// player's hand would. On the island it answers the terms, picks up the tools lying about, walks to a
// quest whose items are all on the board and completes it, fights the enemies that come near once it
// holds the sword, harvests the nearest generator its tools can strike, collects what bursts out, and now and
// then opens the board to merge every pair it can and to claim the daily reward. Its choices between equals
// come from its seed, so a run with the same seed plays the same game.
class Bot {
public:
    explicit Bot(std::uint64_t seed);

    // Feeds this frame's input; call before the frame runs.
    void BeforeFrame(int frame);

    // What it has done so far, for the run's summary: {"harvested", "collected", "merges", "claims",
    // "quests", "boardVisits", "gaveUp"} (gaveUp counts targets it could not reach and left for a while).
    nlohmann::ordered_json Report() const;

private:
    // One frame of the pointer: pressed, moved or let go at a point (screen pixels from the bottom
    // left), or left alone for a frame.
    struct PointerStep {
        enum class Kind { Press, Move, Release, Wait } kind = Kind::Wait;
        glm::vec2 at{0.0f};
    };
    enum class Errand { None, Tool, Item, Generator, Quest, Fight, Wander };

    void Tap(const glm::vec2& at);
    void Drag(const glm::vec2& from, const glm::vec2& to, int frames);
    void Wait(int frames);
    void RunPointer();

    bool AnswerDialog();
    void OnBoard();
    void OnIsland(int frame);
    bool BoardIsDue(int frame) const;
    void ChooseErrand(int frame);
    void Walk(int frame);
    void StopWalking();
    void Steer(const glm::vec2& direction);
    bool StrikingDone() const;
    void GiveUp(int frame);

    // The centre of a button or panel a click reaches, by its object's name; none when it is not there.
    static std::optional<glm::vec2> Reachable(const nlohmann::ordered_json& ui, const std::string& name);
    bool MergeAPair();
    // Counts what the player's collector takes, from whichever island scene is up.
    void WatchCollector();

    // The bot's gamepad, far from the small ids SDL hands out and from the input script's.
    static constexpr int GamepadId = 9100;

    std::mt19937_64 random;
    std::deque<PointerStep> pointer;

    Errand errand = Errand::None;
    glm::vec3 target{0.0f};
    std::string targetName;          // the object the errand is about, for giving up on it
    float arriveWithin = 0.5f;       // metres
    std::vector<glm::vec3> corners;  // the walk's path over the navigation mesh, next first
    int errandStarted = 0;           // frame
    int lastProgressFrame = 0;
    float bestDistance = 1e9f;
    std::map<std::string, int> avoidUntil;  // target name to the frame it may be chosen again

    int boardOpenedAt = -1;  // frame; -1 while the board is closed
    int lastBoardVisit = 0;  // frame the board last closed
    int collectedAtVisit = 0;
    bool claimTried = false;
    int boardIdleFrames = 0;

    int harvested = 0;
    int collected = 0;
    int merges = 0;
    int claims = 0;
    int boardVisits = 0;
    int gaveUp = 0;
    int questsCompleted = 0;
    int lastItemsOnBoard = -1;
    engine::Ref<Player::PlayerCollectResourceItem> watchedCollector;
    engine::Ref<Resource::ResourceGenerator> targetGenerator;  // the generator errand's
    bool padConnected = false;
    int questArrival = -1;  // frame the player stood in the quest spot it walked to
    glm::vec2 steering{0.0f};
};
