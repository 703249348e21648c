#pragma once
// Orientation mark of a chain cell; it takes part in the rule that turns a
// tile so that its matching half faces the tile it joins.
#include <cstdint>

enum class Algin : std::int32_t { BOTHE = 0, UP = 1, DOWN = 2 };
