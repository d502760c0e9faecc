/*
 * Passes as soon as the test program compiles, links and runs.
 */
#include <gtest/gtest.h>

#include "startup/GameModule.h"

TEST(Placeholder, GameLinks) { SUCCEED(); }
