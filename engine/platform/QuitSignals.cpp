#include "engine/platform/QuitSignals.h"

#include <signal.h>

#include <initializer_list>

namespace engine {

namespace {
volatile sig_atomic_t received = 0;

void NoteSignal(int number) {
    received = number;
}
}  // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action{};
    action.sa_handler = &NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

int ReceivedQuitSignal() {
    return received;
}

}  // namespace engine
