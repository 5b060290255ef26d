/*
 * Defines State, which begins with its type's default member values.
 */
#include "startup/program_state.h"

ProgramState State;
