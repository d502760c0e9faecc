#pragma once

#include <string>

// The development build's save states from the command line, as the tester's overlay uses them.

// Saves the game as the gameplay save state name. A name already taken is kept and reported on the
// standard error unless overwrite is set. False when a state of a plain name was not written (a
// refused name is only logged).
bool SaveStateNamed(const std::string& name, bool overwrite);
// Loads the save state name: the game's own of that name, else the shipped one the overlay lists;
// reports on the standard error when there is neither.
void LoadSaveStateNamed(const std::string& name);
