/*
 * Tries each calculator program of a fixed list in turn, asking the process-wide launcher for its
 * path and starting the first one found as a detached process. The launcher's two functions can be
 * replaced, so the search and the start need not touch the system.
 */
#include "aircraft/calculator.h"

#include <QProcess>
#include <QStandardPaths>

#include "core/base/interaction.h"

namespace velmora {

const QStringList &calculator_programs()
{
    static const QStringList programs = {
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),       QStringLiteral("mate-calc"), QStringLiteral("galculator"),
        QStringLiteral("qalculate-gtk"),    QStringLiteral("speedcrunch"), QStringLiteral("xcalc")};
    return programs;
}

CalculatorLauncher &calculator_launcher()
{
    static CalculatorLauncher launcher{[](const QString &program) { return QStandardPaths::findExecutable(program); },
                                       [](const QString &path) { return QProcess::startDetached(path, {}); }};
    return launcher;
}

bool open_calculator()
{
    const CalculatorLauncher &l = calculator_launcher();
    for (const QString &program : calculator_programs()) {
        // A launcher without find counts as finding nothing, so the loop ends in the message.
        const QString path = l.find ? l.find(program) : QString();
        if (path.isEmpty()) continue;
        // A program that is found but fails to start is passed over, and the next one in the list
        // is tried.
        if (l.start && l.start(path)) return true;
    }
    show_message_box(QString::fromUtf8(kNoCalculator), QStringLiteral("Kalkulačka"), kInformation);
    return false;
}

}  // namespace velmora
