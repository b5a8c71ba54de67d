#pragma once
// Every action of a screen runs here: on a signal (connectAction), in an
// event of its own (RunAction) or after the current event (postAction).
// A failure is shown in the program's words (ReportCurrentError: a full
// disk in a "DİKKAT" box, a program error in the error box named after
// the screen) and the screen stays. Nothing thrown goes back into Qt,
// whose frames cannot pass an exception on.
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace core {

// The section a failed action of `screen` is reported under: the name of
// its window (a screen's object name is its class name).
QString actionSection(const QObject *screen);

// Inside a catch block: reports the exception being handled as a failed
// action of `screen`. Never throws.
void reportFailedAction(const QObject *screen) noexcept;

// Runs `body` as an action of `screen`; true when it ran to its end.
template <class F>
bool RunAction(const QObject *screen, F &&body) noexcept
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        reportFailedAction(screen);
        return false;
    }
}

// The same for an action with a result (an event filter's answer): the
// body's result, or `onFailure` when it failed.
template <class R, class F>
R RunAction(const QObject *screen, R onFailure, F &&body) noexcept
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        reportFailedAction(screen);
        return onFailure;
    }
}

namespace detail {

template <class Handler, class Receiver, class Tuple, std::size_t... I>
constexpr bool takes(std::index_sequence<I...>)
{
    if constexpr (std::is_member_function_pointer_v<Handler>)
        return std::is_invocable_v<Handler, Receiver *, std::tuple_element_t<I, Tuple>...>;
    else
        return std::is_invocable_v<Handler &, std::tuple_element_t<I, Tuple>...>;
}

// Calls the handler with as many of the signal's first arguments as it
// takes, as connect() does.
template <class Handler, class Receiver, class Tuple, std::size_t N>
void callLeading(Handler &handler, Receiver *receiver, Tuple &args)
{
    if constexpr (takes<Handler, Receiver, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                std::invoke(handler, receiver, std::get<I>(args)...);
            else
                std::invoke(handler, std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else if constexpr (N > 0) {
        callLeading<Handler, Receiver, Tuple, N - 1>(handler, receiver, args);
    } else {
        static_assert(N > 0, "the handler does not take the signal's arguments");
    }
}

template <class List>
struct TrappedSlot;

template <class... Args>
struct TrappedSlot<QtPrivate::List<Args...>> {
    template <class Receiver, class Handler>
    static auto make(Receiver *receiver, Handler handler)
    {
        return [receiver, handler = std::move(handler)](Args... args) mutable {
            RunAction(receiver, [&] {
                std::tuple<Args &...> all(args...);
                callLeading<Handler, Receiver, std::tuple<Args &...>, sizeof...(Args)>(handler, receiver, all);
            });
        };
    }
};

} // namespace detail

// connect() for a screen: `handler` (a member function of `receiver` or a
// callable) runs as an action of `receiver`.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectAction(const Sender *sender, Signal signal, Receiver *receiver, Handler handler,
                                      Qt::ConnectionType type = Qt::AutoConnection)
{
    using Arguments = typename QtPrivate::FunctionPointer<Signal>::Arguments;
    return QObject::connect(sender, signal, receiver,
                            detail::TrappedSlot<Arguments>::make(receiver, std::move(handler)), type);
}

// Runs `handler` (a member function of `receiver` or a callable) as an
// action of `receiver` once the current event is over.
template <class Receiver, class Handler>
void postAction(Receiver *receiver, Handler handler)
{
    QMetaObject::invokeMethod(
        receiver,
        [receiver, handler = std::move(handler)]() mutable {
            RunAction(receiver, [&] {
                if constexpr (std::is_member_function_pointer_v<Handler>)
                    std::invoke(handler, receiver);
                else
                    std::invoke(handler);
            });
        },
        Qt::QueuedConnection);
}

} // namespace core
