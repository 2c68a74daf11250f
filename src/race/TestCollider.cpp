/*
 * Writes one fixed line per callback to the debug log, whatever was hit.
 */
#include "race/TestCollider.h"

#include "platform/Log.h"

namespace arc {

void TestCollider::OnCollisionEnter(const Collision2D&) { Debug::Log(CRASH_LINE); }

void TestCollider::OnTriggerEnter(Collider2D&) { Debug::Log(TRIGGER_LINE); }

}  // namespace arc
