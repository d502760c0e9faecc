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
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) sigaction(number, &action, nullptr);
    // A write to a closed pipe or socket (a log piped into a pager the tester quit, an outside service
    // that hung up) must fail with EPIPE at that call, not end the game without its save.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    // SIGQUIT is left alone on purpose: its default, ending at once with a core dump, is what a tester
    // sending it wants from a game that hangs, and a quit save from a hung game is worth nothing.
    struct sigaction standard{};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGQUIT, &standard, nullptr);
}

int ReceivedQuitSignal() {
    return received;
}

}  // namespace engine
