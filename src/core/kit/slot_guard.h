#pragma once
// The slot guard. Nothing may leave a Qt slot: an exception that reaches the
// event loop ends the program. Every slot body that can fail runs through
// guarded(), so each failure is told once and the window goes on.
#include <QString>
#include <functional>

class QWidget;

namespace velmora {

// Runs body. A failure the user has been told of already (ReportedFailure)
// passes silently; any other (a database error, any exception, one of unknown
// type too) opens the error report once, under the window's name and the
// label, an empty label naming the database operation that failed. True when
// the body ran to its end. A connection to the database that broke and could
// not be opened again is told in Slovak (kConnectionLostText), without the
// driver's text. The body is one action of the user (UserAction), which
// joins the action running already.
bool guarded(const QString &window, const QString &label, const QString &inputs, const std::function<void()> &body);
// Tells the exception being handled as guarded() tells a body's failure;
// only inside a catch block, for a net that has no body to run through
// guarded() (the application's last net, a window's close).
void tell_caught_failure(const QString &window, const QString &label, const QString &inputs);
// Under the window's objectName, without inputs.
bool guarded(const QWidget *window, const QString &label, const std::function<void()> &body);

}  // namespace velmora
