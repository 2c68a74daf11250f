/*
 * Either source alone turns debug on; the setting is looked up per call unless the flag decides.
 */
#include "shell/DebugMode.h"

#include "presentation/GameSettings.h"

namespace arc {

namespace {
bool fromCommandLine = false;
}  // namespace

bool DebugMode::IsOn() { return fromCommandLine || GameSettings::Get(SETTING) == "true"; }

void DebugMode::SetFromCommandLine(bool on) { fromCommandLine = on; }

}  // namespace arc
