// Starting ./zylk3 from the build directory, with only the variables given and no
// terminal, for the benchmarks that measure it as a process.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

// The process's id, or -1 when it cannot be started.
inline pid_t SpawnProgram(std::vector<std::string> environment) {
  std::vector<char*> env;
  for (std::string& e : environment) env.push_back(e.data());
  env.push_back(nullptr);
  char program[] = "./zylk3";
  char* argv[] = {program, nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, program, &files, nullptr, argv, env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}
