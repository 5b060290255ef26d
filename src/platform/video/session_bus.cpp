#include "platform/video/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* BusAddress = "DBUS_SESSION_BUS_ADDRESS";
// An address of a kind the library does not know: it connects to nothing and starts
// nothing.
constexpr const char* NoBus = "disabled:";

// Where the library looks before it would start one: the address given (even an empty
// one, which it takes as given), or the user's own socket in the runtime folder.
bool SessionBusRuns() {
  if (std::getenv(BusAddress)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 &&
         S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

NoBusStarted::NoBusStarted() : named_(!SessionBusRuns() && ::setenv(BusAddress, NoBus, 0) == 0) {}

NoBusStarted::~NoBusStarted() {
  if (named_) ::unsetenv(BusAddress);
}
