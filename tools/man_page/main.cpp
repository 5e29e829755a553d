// Writes the manual page of `formshift` (section 6) from the command line's own definitions
// (app/Options.h), so the page and --help never disagree. Run by the build.
//
//   man_page VERSION > formshift.6

#include <iostream>

#include "app/Options.h"

int main(int argc, char** argv) {
  app::Options unused;
  app::CommandLine line(unused, argc > 1 ? argv[1] : "");
  std::cout << line.ManPage();
  return std::cout ? 0 : 1;
}
