/*
 * Turns the first queued return time of a colour into countdown text and rewrites its own label
 * once a second while enabled. The static text methods take the current time as an argument and
 * need no component, so other code, such as the ticket popup, can use them too.
 */
#include "player/TicketTimeoutUpdater.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "player/DeviceClock.h"
#include "presentation/Language.h"

namespace arc {

namespace {
constexpr const char* COUNTDOWN_SEQUENCE = "TicketCountdown";
constexpr int64_t TICKS_PER_MINUTE = 60 * DateTime::TICKS_PER_SECOND;
constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
}  // namespace

// Returns a reference to the handler's live queue, not a copy, so later ticket changes show
// through it.
const std::deque<DateTime>& TicketTimeoutUpdater::ReturnTimes(TicketHandler::TicketType type) {
    const TicketHandler& tickets = TicketHandler::Instance();
    return type == TicketHandler::TicketType::BlueTicket ? tickets.GetRegainChallengeTicketsTimes()
                                                         : tickets.GetRegainCareerTicketsTimes();
}

std::string TicketTimeoutUpdater::RemainingTime(const DateTime& now, const DateTime& until) {
    // Division truncates toward zero, so a time just past gives 0 parts and a later one negative
    // parts; either way the label must not count upwards.
    const int64_t ticks = until.ticks - now.ticks;
    // Each part is what remains after the larger units are removed: 14345 seconds left gives 3
    // hours, 59 minutes and 5 seconds, shown as "03:59:05". Fractions of a second are dropped.
    const int64_t hours = ticks / TICKS_PER_HOUR % 24;
    const int64_t minutes = ticks / TICKS_PER_MINUTE % 60;
    const int64_t seconds = ticks / DateTime::TICKS_PER_SECOND % 60;
    if (hours < 0 || minutes < 0 || seconds < 0) return "00:00:00";
    char text[16];
    // The parts are below 24 and 60 here, so the casts to int lose nothing and the text takes 8
    // characters plus the terminator.
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>(seconds));
    return text;
}

std::string TicketTimeoutUpdater::CountdownText(TicketHandler::TicketType type, const DateTime& now) {
    const std::deque<DateTime>& queue = ReturnTimes(type);
    if (queue.empty()) return std::string();
    // The front of the queue is the next return to be handed back; later entries do not affect the
    // text.
    return Language::Instance().GetPhrase("OUT_OF_TICKETS_COUNTDOWN") + " " + RemainingTime(now, queue.front());
}

std::string TicketTimeoutUpdater::LabelText(TicketHandler::TicketType type, const DateTime& now) {
    // CountdownText is empty when nothing is queued; this label shows a phrase instead.
    if (ReturnTimes(type).empty()) return Language::Instance().GetPhrase("BONUS_TICKET_MAX_NOW");
    return CountdownText(type, now);
}

void TicketTimeoutUpdater::Refresh() {
    if (Text* label = GetComponent<Text>()) label->text = LabelText(ticketType, DeviceClock::Now());
}

// The sequence is started under a fixed name so that OnDisable can stop it by that name.
void TicketTimeoutUpdater::OnEnable() { StartSequence(COUNTDOWN_SEQUENCE, Countdown()); }

void TicketTimeoutUpdater::OnDisable() { StopSequence(COUNTDOWN_SEQUENCE); }

Sequence TicketTimeoutUpdater::Countdown() {
    for (;;) {
        Refresh();
        co_await WaitSeconds(1.0f);
    }
}

}  // namespace arc
