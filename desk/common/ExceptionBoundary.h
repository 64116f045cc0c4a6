#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace desk::common {

// Exceptions never cross the Qt event loop. Every slot, menu action and event handler that
// can fail runs inside this boundary; an error that no handler of its own caught ends here and
// is shown in the error box (through prompter(), title the application's title) with its text.
// The program then goes on: the boundary is the default error box of the program, not an end.
//
// The program's errors (DbError, EncodingError, CompressionError, SystemPathError and the
// like) carry their user-facing Italian text, or Firebird's, in what() as UTF-8.

// The text shown for an error: what() for a std::exception (an empty one gets a generic
// text), a generic Italian text for anything else.
QString exceptionText(const std::exception_ptr &error);

// Shows the error box for `error`. Never throws: a failure while showing it is only logged.
void reportException(const std::exception_ptr &error) noexcept;

// Runs `action`; an exception it throws is reported and swallowed. True when the action ended
// normally.
template <typename Action> bool runGuarded(Action &&action) noexcept
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

// A slot for connect() that runs a parameterless action inside the boundary; the signal's
// arguments are dropped:
//   connect(action, &QAction::triggered, this, guarded([this] { openHelp(); }));
template <typename Action> auto guarded(Action action)
{
    return [action = std::move(action)]() mutable noexcept { runGuarded(action); };
}

} // namespace desk::common
