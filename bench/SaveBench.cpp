// The save sweep against the floors it is built on: SaveAll plus its flush, for a board of 100 items
// with every managed value populated, against one plain SQLite transaction writing the same bytes,
// and against writing the same JSON to a temporary file, fsync and rename.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/merge/MergeItemInfo.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveValueDateTime.h"
#include "game/save/SaveValueDictionary.h"
#include "game/save/SaveValueTypes.h"
#include "game/startup/GameBoot.h"

using namespace Zelk::Save;
using Zelk::Serialization::Dictionary;
using Zelk::Serialization::SerializableDateTime;

namespace {

constexpr int BoardItems = 100;

// Records of the shapes of the offline timers' and daily rewards' saved records.
struct TimerInfo {
    std::string timerKey;
    float duration = 0;        // seconds
    double timeRemaining = 0;  // seconds
};
struct RewardState {
    int collectStreak = 0;
    SerializableDateTime nextClaimDate;
};

using Board = std::vector<std::shared_ptr<Merge::MergeItemInfo>>;
class SaveValueBoard final : public SaveValue<std::shared_ptr<Board>> {};
class SaveValueTimers final : public SaveValue<std::shared_ptr<std::vector<std::shared_ptr<TimerInfo>>>> {};
class SaveValueRewards final : public SaveValueDictionary<std::string, RewardState> {};

// One value of each managed kind of the game, keyed apart from the game's own declarations.
struct Saved {
    static inline std::shared_ptr<SaveValueBoard> board;
    static inline std::shared_ptr<SaveValueDouble> timePlayed;
    static inline std::shared_ptr<SaveValueBool> trackingAsked;
    static inline std::shared_ptr<SaveValueBool> consent;
    static inline std::shared_ptr<SaveValueDateTime> idleDateTime;
    static inline std::shared_ptr<SaveValueTimers> timers;
    static inline std::shared_ptr<SaveValueRewards> rewards;
    static inline std::shared_ptr<SaveValueBool> cheater;
};

void Check(int code, sqlite3* database) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(database));
}

// The records above and their owner, declared as the game declares its own.
void RegisterBenchTypes(engine::TypeRegistry& registry) {
    registry.Class<TimerInfo>("BenchTimerInfo")
        .Field("timerKey", &TimerInfo::timerKey)
        .Field("duration", &TimerInfo::duration)
        .Field("timeRemaining", &TimerInfo::timeRemaining);
    registry.Class<RewardState>("BenchRewardState")
        .Field("collectStreak", &RewardState::collectStreak)
        .Field("nextClaimDate", &RewardState::nextClaimDate);
    SaveManager::Declare<Saved>("BenchSaved")
        .Static("board", &Saved::board, {"BenchMergeItemInfosSaveKey", false})
        .Static("timePlayed", &Saved::timePlayed, {"BenchPlayerStatTimePlayedSaveKey", false})
        .Static("trackingAsked", &Saved::trackingAsked, {"BenchAppTrackingHasRequestedAuthorization", false})
        .Static("consent", &Saved::consent, {"BenchGDPRHasGivenConsentSaveKey", false})
        .Static("idleDateTime", &Saved::idleDateTime, {"BenchIdleDateTimeSaveKey", false})
        .Static("timers", &Saved::timers, {"BenchOfflineTimerManagerTimerInfos", false})
        .Static("rewards", &Saved::rewards, {"BenchDailyRewardSaveStates", false})
        .Static("cheater", &Saved::cheater, {"BenchIsCheaterSaveKey", false});
}

// The game at rest with a full board, its store a real database file on disk.
class World {
public:
    World() : engine(std::make_unique<engine::Engine>()) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        folder =
            std::filesystem::temp_directory_path() / ("merge-isle-save-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        screen.Init();
        GamePlatform platform;
        platform.store = std::make_unique<engine::SqlitePreferenceStore>(folder / "preferences.db");
        GameBootOptions options;
        options.scenes = SceneSource::Code;
        options.firstScene = FirstScene::None();
        // The save manager alone is started below: the sweep is measured without the game playing.
        options.runLoadTimeInitializers = false;
        options.registerMoreTypes = &RegisterBenchTypes;
        boot = std::make_unique<GameBoot>(*engine, screen, engine::TypeRegistry::Instance(),
                                          std::move(platform), std::move(options));
        SaveManager::Initialize();

        auto board = std::make_shared<Board>();
        for (int slot = 0; slot < BoardItems; ++slot)
            board->push_back(std::make_shared<Merge::MergeItemInfo>(
                slot % 7, static_cast<ResourceItemType>(1 + slot % 11), slot));
        Saved::board->SetValue(board);
        Saved::timePlayed->SetValue(86399.75);
        Saved::trackingAsked->SetValue(true);
        Saved::consent->SetValue(true);
        Saved::idleDateTime->SetValue(std::make_shared<SerializableDateTime>(2024, 6, 1, 12, 30, 59));
        auto timers = std::make_shared<std::vector<std::shared_ptr<TimerInfo>>>();
        for (const char* key : {"AutoMergeOfflineTimerKey", "SpawnerOfflineTimerKey", "ChestOfflineTimerKey"})
            timers->push_back(std::make_shared<TimerInfo>(TimerInfo{key, 3600.0f, 1234.0}));
        Saved::timers->SetValue(timers);
        auto rewards = std::make_shared<Dictionary<std::string, RewardState>>();
        (*rewards)["DailyReward"] = RewardState{4, SerializableDateTime(2024, 6, 2, 0, 0, 0)};
        (*rewards)["WeeklyReward"] = RewardState{1, SerializableDateTime(2024, 6, 8, 0, 0, 0)};
        Saved::rewards->SetValue(rewards);
        Saved::cheater->SetValue(false);

        // Two sweeps a move apart: SQLite skips rewriting a row that did not change, so the floors
        // alternate between them as the sweep's board changes from one save to the next.
        for (auto* sweep : {&texts, &movedTexts}) {
            if (sweep == &movedTexts) MoveAnItem(0);
            SaveManager::SaveAll();
            for (const auto& [key, value] : SaveManager::ManagedSaveValueInstanceLookup()) {
                std::string text = value->GetSerializedValue();
                if (!text.empty()) sweep->emplace_back(key, std::move(text));
            }
        }
        for (const auto& [key, text] : texts) bytes += key.size() + text.size();
    }
    ~World() {
        engine::PreferenceStore::Set(nullptr);
        std::filesystem::remove_all(folder);
    }

    // A move on the board, so each sweep writes a changed board.
    void MoveAnItem(int step) {
        Saved::board->Value()->at(step % BoardItems)->SetSlotId(BoardItems + step % 151);
    }

    std::unique_ptr<engine::Engine> engine;
    engine::HeadlessBackend screen;
    std::unique_ptr<GameBoot> boot;
    std::filesystem::path folder;
    // What one sweep writes, key and JSON, and what the next one writes after a move.
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, std::string>> movedTexts;
    std::size_t bytes = 0;
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_SaveAllAndFlush(benchmark::State& state) {
    World& world = TheWorld();
    int step = 0;
    for (auto _ : state) {
        world.MoveAnItem(step++);
        SaveManager::SaveAll();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes));
    state.counters["values"] = static_cast<double>(world.texts.size());
}
BENCHMARK(BM_SaveAllAndFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of this store: the same keys and texts in one transaction, with the store's schema and
// its durability settings (WAL, synchronous=FULL), and nothing else.
void BM_PlainSqliteTransaction(benchmark::State& state) {
    World& world = TheWorld();
    sqlite3* database = nullptr;
    std::string file = (world.folder / "floor.db").string();
    Check(sqlite3_open(file.c_str(), &database), database);
    Check(sqlite3_exec(database, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), database);
    Check(sqlite3_exec(database, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), database);
    Check(sqlite3_exec(
              database,
              "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
              "WITHOUT ROWID",
              nullptr, nullptr, nullptr),
          database);
    sqlite3_stmt* upsert = nullptr;
    Check(sqlite3_prepare_v2(
              database,
              "INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET "
              "value = excluded.value",
              -1, &upsert, nullptr),
          database);
    bool moved = false;
    for (auto _ : state) {
        moved = !moved;
        Check(sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), database);
        for (const auto& [key, text] : moved ? world.movedTexts : world.texts) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            Check(sqlite3_step(upsert), database);
            sqlite3_reset(upsert);
        }
        Check(sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr), database);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(database);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes));
}
BENCHMARK(BM_PlainSqliteTransaction)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The plain-file way: the same JSON as one object of key to value, written whole to a temporary file,
// made durable with fsync and moved over the old file.
void BM_JsonFileFsyncRename(benchmark::State& state) {
    World& world = TheWorld();
    std::string documents[2];
    for (int i = 0; i < 2; ++i) {
        documents[i] = "{";
        for (const auto& [key, text] : i == 0 ? world.texts : world.movedTexts) {
            if (documents[i].size() > 1) documents[i] += ',';
            documents[i] += '"';
            documents[i] += key;
            documents[i] += "\":";
            documents[i] += text;
        }
        documents[i] += '}';
    }
    const std::string target = (world.folder / "save.json").string();
    const std::string temporary = target + ".tmp";
    int which = 0;
    for (auto _ : state) {
        const std::string& document = documents[which ^= 1];
        int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (descriptor < 0) throw std::runtime_error("cannot open the temporary file");
        if (write(descriptor, document.data(), document.size()) != static_cast<ssize_t>(document.size()) ||
            fsync(descriptor) != 0)
            throw std::runtime_error("cannot write the temporary file");
        close(descriptor);
        if (std::rename(temporary.c_str(), target.c_str()) != 0) throw std::runtime_error("cannot rename");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documents[0].size()));
}
BENCHMARK(BM_JsonFileFsyncRename)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
