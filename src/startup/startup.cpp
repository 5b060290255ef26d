#include "startup/startup.h"

#include <new>

#include "charset/layout_tables.h"
#include "platform/dos.h"
#include "platform/runtime.h"
#include "startup/program_state.h"

namespace {

void StartUp() {
  RestoreCriticalErrorHandler();
  State.BlankLine = {};
  State.BlankLine.Keys.fill(' ');
  State.BlankLine.Length = LineWidth;
  BuildLayoutTables();
  EndProgram(0);
}

}  // namespace

int RunProgram() {
  int code = 0;
  try {
    StartUp();
  } catch (const ProgramEnd& end) {
    code = end.Code;
  } catch (const std::bad_alloc&) {
    try {
      RunError(RunErrorHeapOverflow, "memory allocation");
    } catch (const ProgramEnd& end) {
      code = end.Code;
    }
  }
  ShutdownPlatform();
  return code;
}
