// The data library links on its own.
#include <gtest/gtest.h>

#include "data/state.h"

TEST(Build, DataLibraryLinks) { SUCCEED(); }
