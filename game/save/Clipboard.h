#pragma once

#include "engine/platform/Clipboard.h"

namespace Zelk::Helper {

// The game's names for the platform's clipboard service (engine/platform/Clipboard.h), which owns the
// SDL call: the game itself never reaches SDL.
using IClipboard = engine::IClipboard;
using SystemClipboard = engine::SystemClipboard;
using MemoryClipboard = engine::MemoryClipboard;
using Clipboard = engine::Clipboard;

}  // namespace Zelk::Helper
