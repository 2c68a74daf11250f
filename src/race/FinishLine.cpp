/*
 * Forwards each trigger entry to the switcher, keeping no state of its own.
 */
#include "race/FinishLine.h"

#include "race/RaceDirectorSwitcher.h"

namespace arc {

void FinishLine::OnTriggerEnter(Collider2D&) { RaceDirectorSwitcher::Instance().OnCrossedGoalLine(); }

}  // namespace arc
