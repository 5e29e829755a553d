// The game installed as a player's system would install it: into a prefix of its own, started
// from another folder by its installed path, finding everything from where it lies.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Version.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string rather than an error, so a missing file shows up in the caller's comparison or search.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sends both output streams of the command to the log file, then replaces `out` with the log's
// text. The shell opens the log itself, so its folder must exist before the call. In a "cd X &&
// program" command the redirection covers only the program, the last part.
int Shell(const std::string& cmd, const fs::path& log, std::string& out) {
  const int raw = std::system((cmd + " >" + log.string() + " 2>&1").c_str());
  out = ReadAll(log);
  // An exit status lies between 0 and 255, so -1 can't be mistaken for one; it stands for a shell
  // that was ended by a signal or could not be started.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Gives each test a fresh install under the temporary folder. The process id keeps test programs
// running at the same time apart, while tests within one process share the same path and rely on
// the clearing before and after each.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("formshift-install-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    // Also creates dir_ itself, which must be there before the first Shell call writes its log.
    fs::create_directories(dir_ / "elsewhere");
    std::string out;
    // The build folder is the one the tested executable was built in.
    const fs::path build = fs::path(FORMSHIFT_BINARY).parent_path();
    // A failed ASSERT here makes gtest skip the test body, so no test runs against a half-made
    // prefix; TearDown still runs.
    ASSERT_EQ(Shell("cmake --install " + build.string() + " --prefix " + (dir_ / "prefix").string(),
                    dir_ / "install.txt", out),
              0)
        << out;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, so cleaning up can't fail a
    // test.
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(Installed, TheInstalledGameStartsFromAnotherFolderAndPlaysTheDemonstration) {
  const fs::path prefix = dir_ / "prefix";
  // Fatal, because the runs below need the executable; the other files are only expected, so one
  // run names all that are missing.
  ASSERT_TRUE(fs::is_regular_file(prefix / "bin" / "formshift"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "formshift" / "content" / "build.json"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "formshift" / "content" / "scripts" / "demo.fsa"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "man" / "man6" / "formshift.6.gz"));
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"}) {
    EXPECT_TRUE(
        fs::is_regular_file(prefix / "share" / "icons" / "hicolor" / size / "apps" / "org.formshift.Formshift.png"))
        << size;
  }
  // Run with no content setting, no display, a home of its own, from a folder with nothing in it.
  std::string out;
  // Removing the override variables leaves the game only its own location to find its content by.
  // The home folder is not created here, so finding prefs.db in it afterwards shows that the run
  // made the folders too.
  const int status = Shell("cd " + (dir_ / "elsewhere").string() +
                               " && env -u FORMSHIFT_CONTENT -u FORMSHIFT_SOUNDS -u FORMSHIFT_PREFS -u XDG_DATA_HOME"
                               " -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" +
                               (dir_ / "home").string() + " " + (prefix / "bin" / "formshift").string(),
                           dir_ / "demo.txt", out);
  EXPECT_EQ(status, 0) << out;
  const std::string script = (prefix / "share" / "formshift" / "content" / "scripts" / "demo.fsa").string();
  // The full path before ": passed" proves that the installed copy of the script was played, not
  // one from the source or build tree.
  EXPECT_NE(out.find(script + ": passed"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir_ / "home" / ".local" / "share" / "formshift" / "prefs.db"));

  EXPECT_EQ(Shell((prefix / "bin" / "formshift").string() + " --version", dir_ / "version.txt", out), 0);
  // Compared whole, so a stray line on either output stream fails the test.
  EXPECT_EQ(out, "formshift " FORMSHIFT_VERSION "\n");
}

TEST_F(Installed, TheDesktopEntryAndTheMetainfoValidate) {
  const fs::path share = dir_ / "prefix" / "share";
  std::string out;
  EXPECT_EQ(Shell("desktop-file-validate " + (share / "applications" / "org.formshift.Formshift.desktop").string(),
                  dir_ / "desktop.txt", out),
            0)
      << out;
  // The validator can print warnings and still exit with 0, so the output is checked apart from
  // the status.
  EXPECT_EQ(out, "") << "no warnings either";
  EXPECT_EQ(
      Shell("appstreamcli validate --no-net " + (share / "metainfo" / "org.formshift.Formshift.metainfo.xml").string(),
            dir_ / "metainfo.txt", out),
      0)
      << out;
  const std::string metainfo = ReadAll(share / "metainfo" / "org.formshift.Formshift.metainfo.xml");
  // The closing quote is part of the search, so version 1.2 would not be satisfied by an entry for
  // 1.2.1.
  EXPECT_NE(metainfo.find("<release version=\"" FORMSHIFT_VERSION "\""), std::string::npos);
  // The manual page lists what --help does.
  EXPECT_EQ(Shell("gzip -dc " + (share / "man" / "man6" / "formshift.6.gz").string(), dir_ / "man.txt", out), 0);
  // The page is searched as roff source, where each hyphen of an option is written as a backslash
  // and a hyphen.
  for (const char* option : {"\\-\\-script", "\\-\\-config", "\\-\\-version", "\\-\\-no\\-sound"}) {
    EXPECT_NE(out.find(option), std::string::npos) << option;
  }
}

// Builds a package from the build folder's CPack settings, reads its dependencies, then unpacks
// and plays it. It stands outside the fixture because it needs no installed prefix.
TEST(DebianPackage, CarriesItsLibrariesAsDependenciesAndPlaysFromAScratchRoot) {
  const fs::path dir = fs::temp_directory_path() / ("formshift-deb-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "root");
  const fs::path build = fs::path(FORMSHIFT_BINARY).parent_path();
  std::string out;
  ASSERT_EQ(Shell("cpack -G DEB --config " + (build / "CPackConfig.cmake").string() + " -B " + (dir / "out").string(),
                  dir / "cpack.txt", out),
            0)
      << out;
  const fs::path deb = dir / "out" / "formshift_" FORMSHIFT_VERSION "_amd64.deb";
  ASSERT_TRUE(fs::is_regular_file(deb)) << out;
  ASSERT_EQ(Shell("dpkg-deb --field " + deb.string() + " Depends", dir / "depends.txt", out), 0) << out;
  // Found from what the executable links, not written by hand.
  for (const char* library :
       {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsqlite3-0", "libcurl4", "libbullet", "libstdc++6"}) {
    EXPECT_NE(out.find(library), std::string::npos) << library << " in " << out;
  }
  // And what SDL opens for its window, which no link shows.
  EXPECT_NE(out.find("libgl1,"), std::string::npos) << out;
  // Unpacked into a root of its own, the game finds its content beside its executable.
  ASSERT_EQ(Shell("dpkg-deb -x " + deb.string() + " " + (dir / "root").string(), dir / "x.txt", out), 0) << out;
  const int status = Shell(
      "cd / && env -u FORMSHIFT_CONTENT -u FORMSHIFT_SOUNDS -u FORMSHIFT_PREFS -u XDG_DATA_HOME"
      " -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" +
          (dir / "home").string() + " " + (dir / "root" / "usr" / "bin" / "formshift").string(),
      dir / "demo.txt", out);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find((dir / "root" / "usr" / "share" / "formshift" / "content" / "scripts" / "demo.fsa").string() +
                     ": passed"),
            std::string::npos)
      << out;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
