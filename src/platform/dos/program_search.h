// Finding a program the DOS way: in the current directory, then along PATH; and the
// absolute names of what is found.
#pragma once

#include <string>
#include <string_view>

// The program's file ("ZYLK3.EXE" unless another is named) in the current directory,
// then along the DOS path; empty when absent.
std::string FindProgramFile(std::string_view path, std::string_view program = "ZYLK3.EXE");

// The name made absolute: drive, root, current directory, "." and ".." worked out. The
// letters stay as written, so the name still leads to the very directories it was
// found in.
std::string FullName(std::string_view name);
// FullName in upper case: the name as DOS shows it.
std::string AbsoluteName(std::string_view name);

// The directory part of a DOS name, up to and including its last backslash.
std::string DosDirectoryOf(std::string_view name);
