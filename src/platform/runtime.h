// The language run time's duties: ending the program, the input/output error stop.
#pragma once

#include <string_view>

// Thrown by EndProgram and caught in main(): every end of the run unwinds through
// it, so the terminal mode, the snapshot and open pipes are seen to on every path.
struct ProgramEnd {
  int Code;
};

[[noreturn]] void EndProgram(int code);

// "Runtime error N at PLACE." on the console, then the end with exit code N.
[[noreturn]] void RunError(int code, std::string_view place);

// Writes to the console without looking at the break request: the run time's own
// messages. A failed write (the terminal gone) is ignored.
void ConsoleWriteRaw(std::string_view text);

// DOS error numbers that host failures map onto.
constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosTooManyOpenFiles = 4;
constexpr int DosAccessDenied = 5;
constexpr int DosInvalidHandle = 6;
constexpr int DosWriteFault = 29;
constexpr int DosReadFault = 30;
constexpr int RunErrorShortRead = 100;
constexpr int RunErrorShortWrite = 101;
constexpr int RunErrorHeapOverflow = 203;

// The nearest DOS error number for a host errno value; `fault` (29 or 30) is the
// number of the operation when nothing nearer fits.
int DosErrorOf(int hostErrno, int fault);
