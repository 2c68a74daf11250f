/*
 * Forwards the start of a collision to the switcher without reading its details.
 */
#include "race/CrashCollider.h"

#include "race/RaceDirectorSwitcher.h"

namespace arc {

void CrashCollider::OnCollisionEnter(const Collision2D&) { RaceDirectorSwitcher::Instance().OnCrashedIntoObstacle(); }

}  // namespace arc
