#pragma once

#include <iosfwd>

#include "app/Options.h"

class Bot;
class DevTools;
class Host;

// The end of a run, in order: the screenshot of the last frame, the save state asked for, the summary
// file (RunSummary.h, with what the bot did when it played), the quit the way a player's ends a run, and for
// a headless run the report on standard output. Returns the run's exit code: a failure when the screenshot or
// the summary could not be written.
int EndRun(const Options& options, Host& host, DevTools& tools, int frames, const Bot* bot = nullptr);

// The report a headless run prints as it ends, for a person reading it (tests read the summary):
//     scene loaded: Board
//     frames run: 120 (2 s)
//     objects alive: 287
//     components alive: 352
//     offline timer Boost: 598.000 s left          one line per running timer
//     merge board: 2 items: 23 Wood 0, 24 Wood 1   in slot order
//     screenshot: board.png                        when one was written
void PrintHeadlessReport(std::ostream& out, Host& host, int frames, const std::string& screenshot);
