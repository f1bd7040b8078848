#include "platform/ui/Events.h"

namespace platform::ui {

namespace {
// Per thread: an event raised on another thread has scopes of its own.
thread_local detail::EventScope* g_innermost = nullptr;
std::function<void(const Error&)>& unhandledHandler() {
    static std::function<void(const Error&)> handler;
    return handler;
}
}  // namespace

void setUnhandledEventErrorHandler(std::function<void(const Error&)> handler) {
    unhandledHandler() = std::move(handler);
}

namespace detail {

EventScope::EventScope() : m_outer(g_innermost) { g_innermost = this; }

EventScope::~EventScope() { g_innermost = m_outer; }

void EventScope::rethrowPending() {
    if (!m_pending) return;
    Error error = *m_pending;
    m_pending.reset();
    throw error;
}

void EventScope::handOver(const Error& error) {
    if (g_innermost) {
        // The first error wins, as the raising statement stops at it.
        if (!g_innermost->m_pending) g_innermost->m_pending = error;
        return;
    }
    if (unhandledHandler()) unhandledHandler()(error);
}

}  // namespace detail
}  // namespace platform::ui
