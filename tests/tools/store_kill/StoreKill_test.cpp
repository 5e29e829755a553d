#include "tools/store_kill/StoreKill.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The short version of scripts/kill-test: real child processes killed with SIGKILL while saving
// and while recovering a damaged store.
TEST(StoreKill, EveryReturnedWriteSurvivesTwentyKills) {
  std::ostringstream faults;
  storekill::Options options;
  options.kills = 20;
  options.seed = 20261223;
  options.out = &faults;

  storekill::Summary summary = storekill::Run(options);

  EXPECT_TRUE(summary.faults.empty()) << faults.str();
  EXPECT_EQ(summary.kills, 20);
  EXPECT_EQ(summary.whileRecovering, 10);
  EXPECT_EQ(summary.survived, 20);
  EXPECT_EQ(summary.lost, 0);
  EXPECT_GT(summary.reported, 0) << "the children wrote before they were killed";
}

}  // namespace
