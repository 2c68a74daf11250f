#pragma once
// Registers the component types of the start-up screens (the splash, the title), with their
// fields and bindable operations.
namespace arc {

void RegisterTitleComponents();

}  // namespace arc
