#include "platform/dos/host_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A file that a walk listed as regular is opened at once; should it be a FIFO by then,
// it is refused as one, never waited on for a writer.
TEST(HostInput, AFileListedAsRegularIsCheckedOnceOpen) {
  std::string dir = "/tmp/zylk3-input-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::ofstream(dir + "/doc.zy", std::ios::binary) << "ZYLK3\r\n";
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
  for (InputSeen seen : {InputSeen::ByName, InputSeen::ListedRegular}) {
    std::string read;
    InputResult result = ReadHostInput(
        dir + "/doc.zy", 1024, [&](auto piece) { read.append(piece.begin(), piece.end()); }, seen);
    EXPECT_EQ(result.Fault, InputFault::None);
    EXPECT_EQ(read, "ZYLK3\r\n");
    result = ReadHostInput(
        dir + "/fifo", 1024, [](auto) { FAIL() << "nothing is read"; }, seen);
    EXPECT_EQ(result.Fault, InputFault::NotRegular);
    EXPECT_EQ(result.Reason, "a FIFO");
    EXPECT_EQ(ReadHostInput(
                  dir + "/doc.zy", 3, [](auto) {}, seen)
                  .Fault,
              InputFault::TooLarge);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
