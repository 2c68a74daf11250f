/*
 * Passes status values, log lines and loading-screen commands from the game to the JavaScript of
 * the page. Each public function hands over to an EM_JS function with a JavaScript body, and
 * status values end up in window.arcRally, which is created by whichever call comes first.
 */
#include "web/PageStatus.h"

#include <emscripten.h>

namespace arc::web::PageStatus {

namespace {
// clang-format off
EM_JS(void, JsSetNumber, (const char* key, double value), {
  (window.arcRally = window.arcRally || {})[UTF8ToString(key)] = value;
});
// Strings arrive as addresses in the module's memory; without UTF8ToString only a number would be
// stored.
EM_JS(void, JsSetText, (const char* key, const char* value), {
  (window.arcRally = window.arcRally || {})[UTF8ToString(key)] = UTF8ToString(value);
});
// A key not seen before counts from 0, so its first call stores 1.
EM_JS(void, JsCount, (const char* key), {
  var status = window.arcRally = window.arcRally || {};
  var name = UTF8ToString(key);
  status[name] = (status[name] || 0) + 1;
});
EM_JS(void, JsSay, (const char* line), { console.log("arc-web: " + UTF8ToString(line)); });
// Counts from the page's time origin and not from a calendar date, so it suits measuring
// intervals.
EM_JS(double, JsMilliseconds, (), { return performance.now(); });
EM_JS(void, JsHoldLoadingScreen, (), { Module.startingUp = true; });
// The flag is cleared before HideLoading runs, so that function already sees the start-up as over.
EM_JS(void, JsHideLoadingScreen, (), {
  Module.startingUp = false;
  if (typeof HideLoading === "function") HideLoading();
});
// The page defines ShowFailure; without it (another page) the text goes to the console.
EM_JS(void, JsShowFailure, (const char* text), {
  var message = UTF8ToString(text);
  if (typeof ShowFailure === "function") ShowFailure(message);
  console.error("arc-web: " + message);
});
// clang-format on
}  // namespace

void SetNumber(const char* key, double value) { JsSetNumber(key, value); }
void SetText(const char* key, const std::string& value) { JsSetText(key, value.c_str()); }
void Count(const char* key) { JsCount(key); }
void Say(const std::string& line) { JsSay(line.c_str()); }
double Milliseconds() { return JsMilliseconds(); }
void HoldLoadingScreen() { JsHoldLoadingScreen(); }
void HideLoadingScreen() { JsHideLoadingScreen(); }
void ShowFailure(const std::string& text) { JsShowFailure(text.c_str()); }

}  // namespace arc::web::PageStatus
