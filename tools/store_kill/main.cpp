// store_kill [KILLS] [--seed N] [--dir DIR]: kills a process saving to the preference store,
// KILLS times (default 1000), and checks the store after each kill. Exit status 0 when every
// kill was survived.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "tools/store_kill/StoreKill.h"

int main(int argc, char** argv) {
  storekill::Options options;
  options.seed = std::random_device{}();
  options.out = &std::cout;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    char* end = nullptr;
    if ((arg == "--seed" || arg == "--dir") && i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "--dir") {
        options.dir = value;
        continue;
      }
      options.seed = std::strtoull(value.c_str(), &end, 10);
      if (*end == '\0' && !value.empty()) continue;
    } else {
      long kills = std::strtol(arg.c_str(), &end, 10);
      if (*end == '\0' && !arg.empty() && kills > 0) {
        options.kills = static_cast<int>(kills);
        continue;
      }
    }
    std::cerr << "usage: store_kill [KILLS] [--seed N] [--dir DIR]\n";
    return 2;
  }

  std::cout << "store_kill: " << options.kills << " kills, seed " << options.seed << "\n" << std::flush;
  storekill::Summary s = storekill::Run(options);
  std::cout << "store_kill: " << s.kills << " kills (" << s.whileSaving << " while saving, " << s.whileRecovering
            << " while recovering a damaged store): " << s.survived << " survived; " << s.lost << " of " << s.reported
            << " returned writes lost; " << s.notOpened << " failed to open, " << s.notIntact
            << " failed the integrity check\n";
  return s.faults.empty() && s.kills == options.kills ? 0 : 1;
}
