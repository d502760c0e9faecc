#pragma once

struct SDL_Window;

namespace engine {

// Losing the connection to the X server (the server ends, xkill or `xdotool windowkill` drop the
// client) normally makes Xlib print a line and exit the process with status 1 at once, inside
// whatever call met it, so the quit save never runs. Watching the connection replaces that exit:
// Xlib marks the connection dead, its later calls do nothing, and the game reads the loss once a frame
// and quits the way a player's quit does. Needs libX11 1.7 or later (XSetIOErrorExitHandler); false
// when the window is not on X or the library is older.
bool WatchXConnection(SDL_Window* window);
// True once the connection was lost.
bool XConnectionLost();

}  // namespace engine
