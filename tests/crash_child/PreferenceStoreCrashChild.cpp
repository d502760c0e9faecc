// Started and killed by the preference store crash test. It writes numbered generations of values
// into the store for ever and prints each generation's number on stdout once its flush has returned.
// Arguments: the data folder, the number of small keys ("k0".."k<n-1>"), the size of the "big" value
// in bytes.

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "engine/platform/SqlitePreferenceStore.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER KEYS BIG_VALUE_BYTES\n", argv[0]);
        return 2;
    }
    const int keys = std::stoi(argv[2]);
    const std::string padding(std::stoul(argv[3]), 'x');
    engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::DefaultFileIn(argv[1]));
    if (!store.IsPersistent()) return 3;
    for (long generation = 1;; ++generation) {
        const std::string number = std::to_string(generation);
        for (int key = 0; key < keys; ++key) store.SetString(fmt::format("k{}", key), number);
        store.SetString("big", fmt::format("{}:{}", number, padding));
        if (!store.Flush()) return 4;
        // One write per line, so the reader never sees half a number.
        std::printf("%ld\n", generation);
        std::fflush(stdout);
    }
}
