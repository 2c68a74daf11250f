/*
 * Owns the single handler behind a function-local static; Reset destroys it, so references from
 * Instance must not be kept across that call.
 */
#include "race/CourseFlyoverHandler.h"

#include <memory>

namespace arc {

namespace {
std::unique_ptr<CourseFlyoverHandler>& Slot() {
    static std::unique_ptr<CourseFlyoverHandler> instance;
    return instance;
}
}  // namespace

CourseFlyoverHandler& CourseFlyoverHandler::Instance() {
    if (!Slot()) Slot() = std::make_unique<CourseFlyoverHandler>();
    return *Slot();
}

void CourseFlyoverHandler::Reset() { Slot().reset(); }

}  // namespace arc
