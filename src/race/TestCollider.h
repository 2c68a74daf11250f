#pragma once
// A diagnostic for course building: logs every contact and trigger entry of its object's
// colliders to the debug log, and does nothing else.
#include "platform/Component.h"

namespace arc {

class TestCollider : public Component {
public:
    static constexpr const char* CRASH_LINE = "Crashed into a background!";
    static constexpr const char* TRIGGER_LINE = "Triggered into a background!";

protected:
    void OnCollisionEnter(const Collision2D& collision) override;
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace arc
