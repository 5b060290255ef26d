#include "startup/startup.h"

// The command line is not read: the program behaves the same with arguments or without.
int main() {
  return RunProgram();
}
