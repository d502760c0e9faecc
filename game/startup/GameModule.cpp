#include "startup/GameModule.h"

void RegisterGameTypes(engine::TypeRegistry&) {}
