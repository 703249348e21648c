#pragma once
// The drag-and-drop inventory (build index 4) as designer data: a backpack
// (the Inventory) with four drop slots "S0" to "S3" tagged "Droper" and the
// label inventoryText, and an armoury of spawner slots, each showing one item
// (Sword, Shield, Potion, Bow), plus an empty spawner that discards whatever
// is dropped on it. The backpack starts with a Key in S0.
#include <array>

#include "engine/engine.h"
#include "game/SceneIndices.h"

namespace scenes {

using Zandri::kInventorySceneIndex;
inline constexpr const char* kInventorySceneName = "inventory";
inline constexpr int kInventorySlots = 4;
inline constexpr std::array<const char*, 4> kInventorySpawnerItems{"Sword", "Shield", "Potion", "Bow"};
inline constexpr const char* kInventoryStartItem = "Key";
// The spawner that starts empty.
inline constexpr const char* kInventoryDiscard = "Discard";

void buildInventoryScene(engine::Engine& engine);

} // namespace scenes
