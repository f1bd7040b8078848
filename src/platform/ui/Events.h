#pragma once
// Events as signals with direct connections: an error escaping a handler never crosses
// Qt's emit. A handler connected with connectEvent hands its error to the raising call,
// which rethrows it once emit returns (raiseEvent). Where Qt itself raised the signal
// (a click, a timer) nobody can take the error: it goes to the unhandled-error handler,
// which the program sets to its general error box.
#include "platform/ui/Error.h"

#include <QObject>
#include <functional>
#include <optional>
#include <utility>

namespace platform::ui {

namespace detail {
// Whether an event raised through raiseEvent is running, and the error its handlers left.
class EventScope {
public:
    EventScope();
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
    void rethrowPending();
    static void handOver(const Error& error);

private:
    EventScope* m_outer;
    std::optional<Error> m_pending;
};
}  // namespace detail

// Called for an error that a handler of a Qt-raised signal let escape.
void setUnhandledEventErrorHandler(std::function<void(const Error&)> handler);

// Runs the emit (or any call that emits) and rethrows the first error a handler left.
template <typename Emit>
void raiseEvent(Emit&& emitter) {
    detail::EventScope scope;
    std::forward<Emit>(emitter)();
    scope.rethrowPending();
}

// Connects a handler directly; whatever it throws is caught and handed on as above.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectEvent(Sender* sender, Signal signal, const QObject* context, Slot slot) {
    return QObject::connect(
        sender, signal, context,
        [slot = std::move(slot)](auto&&... args) mutable {
            try {
                slot(std::forward<decltype(args)>(args)...);
            } catch (...) {
                detail::EventScope::handOver(errorFromException(std::current_exception()));
            }
        },
        Qt::DirectConnection);
}

}  // namespace platform::ui
