/*
 * Hands the arguments to run_program and exits with its returned status.
 */
#include "app/widgets/program.h"

int main(int argc, char **argv) { return velmora::run_program(argc, argv); }
