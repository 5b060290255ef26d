#include "platform/settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/program_start.h"

namespace {

// A whole number from 1 is the scale asked for; "auto", nothing, and every other value
// leave it to the desktop's density.
TEST(Settings, WindowScaleIsAWholeNumberOrAuto) {
  struct Case {
    const char* Value;
    std::optional<int> Scale;
  };
  const Case cases[] = {
      {nullptr, {}}, {"", {}},    {"auto", {}}, {"1", 1},    {"3", 3},
      {"12", 12},    {"0", {}},   {"-2", {}},   {"+2", {}},  {"2x", {}},
      {" 2", {}},    {"2.5", {}}, {"AUTO", {}}, {"two", {}}, {"99999999999999", {}}};
  for (const Case& c : cases) {
    ScopedSetting scale("ZYLK3_SCALE", c.Value);
    EXPECT_EQ(WindowScaleSetting(), c.Scale) << (c.Value ? c.Value : "unset");
  }
}

}  // namespace
