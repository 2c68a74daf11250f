/*
 * Passes each trigger entry on to the race director without checking which body entered.
 */
#include "race/MidwayPoint.h"

#include "race/RaceDirectorSwitcher.h"

namespace arc {

void MidwayPoint::OnTriggerEnter(Collider2D&) { RaceDirectorSwitcher::Instance().OnCrossedMidwayPoint(); }

}  // namespace arc
