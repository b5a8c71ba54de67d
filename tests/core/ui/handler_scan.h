#pragma once
// Reads C++ sources as tokens (comments, texts and preprocessor lines left
// out, blanks and line breaks ignored) and finds every place where Qt is
// handed code to call later without the action runner around it.
#include <QString>
#include <QVector>

namespace handlerscan {

struct Token {
    QString text; // a string or character literal reads as ""
    int line = 0;
};

QVector<Token> tokens(const QString &source);

struct Finding {
    int line = 0;
    QString what;
};

// A connection (connect with its sender, signal and handler), a timer's or
// a posted call (singleShot, callOnTimeout, a queued invokeMethod), a menu
// or toolbar entry given its handler (addAction with a handler), a shortcut
// given its handler, and an event override (a dialog's reject, accept and
// done among them) whose body calls anything but its base class's handler
// outside RunAction or postAction.
QVector<Finding> rawHandlers(const QString &source);

} // namespace handlerscan
