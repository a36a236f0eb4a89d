#pragma once
// The program's run from start to end, the executable's whole main.
#include <functional>

namespace velmora {

class TfHlavnyProgram;

// Runs the program. prepare, when given, runs once everything is installed
// and before the start-up (a test's scripted child installs its answers
// there). The result is the process's exit code.
int run_program(int &argc, char **argv, const std::function<void(TfHlavnyProgram &)> &prepare = {});

}  // namespace velmora
