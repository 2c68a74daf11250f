#pragma once
// Registers the championship screens' components (the hub, its two panels, the selection, the
// standings scene, the heat result screens and the standings panel) with their fields and
// button operations. Safe to call more than once.
namespace arc {

void RegisterChampionshipScreenComponents();

}  // namespace arc
