#pragma once
// The out-of-tickets popup (templates/race/OutOfTicketsPopup) is opened by the course selector,
// the race's retry and the championship hub; each picks one offer for its action button. The
// button says what it does: watch a video, or go to the store (for tickets or for diamonds).
namespace arc {

class GameObject;

inline constexpr const char* OUT_OF_TICKETS_VIDEO_LABEL = "WATCH_VIDEO_BUTTON";
inline constexpr const char* OUT_OF_TICKETS_STORE_LABEL = "STORE_HEADLINE";

// Shows the phrase on the popup's action button (child 0 of child 3 of its panel).
void LabelOutOfTicketsAction(GameObject* popup, const char* phraseId);

}  // namespace arc
