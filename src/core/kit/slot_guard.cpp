#include "core/kit/slot_guard.h"

#include <QWidget>
#include <exception>

#include "core/base/interaction.h"
#include "core/db/db.h"

namespace velmora {

bool guarded(const QString &window, const QString &label, const QString &inputs, const std::function<void()> &body)
{
    // A slot body is one action, with the message boxes it shows: once it
    // has waited for the server in vain, it waits no more.
    const UserAction action;
    try {
        body();
        return true;
    } catch (...) {
        tell_caught_failure(window, label, inputs);
    }
    return false;
}

void tell_caught_failure(const QString &window, const QString &label, const QString &inputs)
{
    try {
        throw;
    } catch (const ReportedFailure &) {
        // The user has been told already; a second report would repeat it.
    } catch (const DbError &e) {
        // The driver's own words say nothing the user can act on; the data
        // layer opens the connection again at the next statement.
        if (e.isConnectionLost()) {
            // Unprompted work (a timer, an activation) tells nothing: the
            // user's next action does, and tries the connection again.
            if (!UnpromptedWork::running())
                show_message_box(QString::fromUtf8(kConnectionLostText), QString::fromUtf8(kConnectionLostCaption), kError);
        } else {
            report_error(window, label.isEmpty() ? e.operation() : label, inputs, e.message());
        }
    } catch (const std::exception &e) {
        report_error(window, label, inputs, QString::fromUtf8(e.what()));
    } catch (...) {
        report_error(window, label, inputs, QStringLiteral("Neznáma chyba."));
    }
}

bool guarded(const QWidget *window, const QString &label, const std::function<void()> &body)
{
    return guarded(window ? window->objectName() : QString(), label, QString(), body);
}

}  // namespace velmora
