#pragma once
// Editor tool: swaps two entries of a level list, numbered from 1.
#include <string>
#include <vector>

#include "engine/component.h"

namespace KVO {

struct Level {
    std::string LevelName;
    std::string OBj;
};

class RplaceList : public engine::Component {
    ENGINE_COMPONENT(RplaceList)
public:
    std::vector<Level> Levels;
    int NO1 = 0;
    int NO2 = 0;

    // Editor command "Replace Levels": lowers NO1 and NO2 by one (they keep
    // the lowered values, so a second run swaps the pair below) and exchanges
    // those entries. Throws std::out_of_range for an index outside the list.
    void Replace_Option();

protected:
    bool wantsUpdate() const override { return false; }
};

} // namespace KVO
