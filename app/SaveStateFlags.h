#pragma once

#include <string>

// The development build's save states from the command line, as the tester's overlay uses them.
// Saves the game as the gameplay save state name (asking first when it exists, as the overlay does).
void SaveStateNamed(const std::string& name);
// Loads the gameplay save state name; reports on the standard error when there is none.
void LoadSaveStateNamed(const std::string& name);
