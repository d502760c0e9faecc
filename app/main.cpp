#include "core/Engine.h"

int main() {
    engine::Engine engine;
    engine.Step(1.0 / 60);
    return 0;
}
