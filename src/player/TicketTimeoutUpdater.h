#pragma once
// The countdown label to the next free ticket of one colour. While the object is shown, once a
// second, the label on the same object reads "OUT_OF_TICKETS_COUNTDOWN hh:mm:ss" (the time until
// the oldest queued return, by DeviceClock), or BONUS_TICKET_MAX_NOW when no return is queued.
// Hiding the object stops the countdown; showing it again starts it with a fresh text.
//
// The texts are also what the ticket popups show (TicketPopupController), so they are offered as
// plain functions of the clock.
#include <deque>
#include <string>

#include "platform/Component.h"
#include "platform/nrbf/DateTime.h"
#include "player/TicketHandler.h"

namespace arc {

class TicketTimeoutUpdater : public Component {
public:
    TicketHandler::TicketType ticketType = TicketHandler::TicketType::BlueTicket;

    // The colour's live queue of return times, oldest first.
    static const std::deque<DateTime>& ReturnTimes(TicketHandler::TicketType type);
    // The hours, minutes and seconds of until - now, each as two digits ("01:05:09"); whole days
    // are left out, and any negative part gives "00:00:00".
    static std::string RemainingTime(const DateTime& now, const DateTime& until);
    // "Next free ticket in 00:09:59"; empty when the colour's queue is empty.
    static std::string CountdownText(TicketHandler::TicketType type, const DateTime& now);
    // The label's text: CountdownText, or BONUS_TICKET_MAX_NOW when nothing is queued.
    static std::string LabelText(TicketHandler::TicketType type, const DateTime& now);

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence Countdown();
};

}  // namespace arc
