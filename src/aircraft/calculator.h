#pragma once
// "Otvoriť systémovú kalkulačku.": starts the first desktop calculator that
// is installed, as a program of its own and without a shell. The launcher is
// replaceable, so tests never start a program.
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

inline constexpr const char *kNoCalculator = "Na tomto počítači nie je nainštalovaná žiadna kalkulačka.";

// Calculator programs in the order they are tried.
const QStringList &calculator_programs();

struct CalculatorLauncher {
    // The full path of an installed program, "" when it is not installed.
    std::function<QString(const QString &program)> find;
    // Starts the program detached; false when it could not be started.
    std::function<bool(const QString &path)> start;
};
// The installed launcher (default: the executable search path and a
// detached process).
CalculatorLauncher &calculator_launcher();

// Starts the first calculator found; tells the user when there is none or it
// cannot be started.
bool open_calculator();

}  // namespace velmora
