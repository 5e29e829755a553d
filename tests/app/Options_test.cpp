/*
 * Checks how command-line words become an Options value, and that the help and manual page agree
 * with the parser. Tests pass ParseOptions the words without a program name, then compare the
 * filled Options, or look for a fragment of the error text when it returns false. The help and
 * manual page tests build a CommandLine directly, because they also need its option names and
 * generated texts. Catalogue addresses take a second step: the environment is consulted after
 * parsing, on the same Options.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// One row of the table below, filled by position, so the field order must match the rows. When ok
// is false only error is compared; mode and the other columns of such a row are fillers, as in the
// --bogus row, which says Play though its command is run.
struct Case {
  std::vector<std::string> args;
  bool ok;
  Options::Mode mode;
  std::string script, prefs, scene, content;
  bool headless, trace;
  std::optional<uint64_t> seed;
  std::string error;  // a fragment, when !ok
};

// The rows fix the rules of the grammar: no words at all means play, a value may follow its option
// as the next word or after "=", and a repeated option keeps its last value, so --scene x --scene
// y gives y. Help lifts the need for --script, but a --help after an unknown option does not
// rescue the line.
TEST(Options, CommandLines) {
  using M = Options::Mode;
  // clang-format off
  const std::vector<Case> cases = {
      {{}, true, M::Play, "", "", "", "", false, false, std::nullopt, ""},
      {{"play", "--trace"}, true, M::Play, "", "", "", "", false, true, std::nullopt, ""},
      {{"run", "--headless", "--script", "a.fsa"}, true, M::Run, "a.fsa", "", "", "", true, false, std::nullopt, ""},
      {{"run", "--script=a.fsa", "--headless", "--prefs", "p.db", "--scene", "2", "--content", "c", "--trace", "--seed", "42"}, true, M::Run, "a.fsa", "p.db", "2", "c", true, true, uint64_t{42}, ""},
      {{"run", "--headless", "--script", "a", "--scene", "x", "--scene", "y"}, true, M::Run, "a", "", "y", "", true, false, std::nullopt, ""},  // the last one counts
      {{"--help"}, true, M::Help, "", "", "", "", false, false, std::nullopt, ""},
      {{"run", "--bogus", "--help"}, false, M::Play, "", "", "", "", false, false, std::nullopt, "unknown option --bogus"},
      {{"run", "-h"}, true, M::Help, "", "", "", "", false, false, std::nullopt, ""},
      {{"help"}, true, M::Help, "", "", "", "", false, false, std::nullopt, ""},
      {{"run", "--headless"}, false, M::Run, "", "", "", "", false, false, std::nullopt, "run needs --script FILE"},
      {{"run", "--script", "a"}, true, M::Run, "a", "", "", "", false, false, std::nullopt, ""},  // in the window
      {{"run", "--headless", "--script"}, false, M::Run, "", "", "", "", false, false, std::nullopt, "--script needs a value"},
      {{"run", "--headless", "--script="}, false, M::Run, "", "", "", "", false, false, std::nullopt, "--script needs a value"},
      {{"run", "--headless", "--script", "a", "--seed", "-1"}, false, M::Run, "", "", "", "", false, false, std::nullopt, "--seed needs a whole number"},
      {{"run", "--headless", "--script", "a", "--seed", "12x"}, false, M::Run, "", "", "", "", false, false, std::nullopt, "--seed needs a whole number"},
      {{"run", "--trace=yes"}, false, M::Run, "", "", "", "", false, false, std::nullopt, "--trace takes no value"},
      {{"walk"}, false, M::Run, "", "", "", "", false, false, std::nullopt, "unknown command \"walk\""},
      {{"run", "--headless", "--script", "a", "extra"}, false, M::Run, "", "", "", "", false, false, std::nullopt, "unexpected argument \"extra\""},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The words joined with spaces label each failure, since the rows have no names.
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    // A new Options for each row keeps values set by one command line out of the next comparison.
    Options o;
    std::string error;
    bool ok = ParseOptions(c.args, o, error);
    // Fatal, because which checks follow depends on both results agreeing.
    ASSERT_EQ(ok, c.ok) << joined << ": " << error;
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << joined << ": " << error;
      continue;
    }
    EXPECT_EQ(o.mode, c.mode) << joined;
    EXPECT_EQ(o.script, c.script) << joined;
    EXPECT_EQ(o.prefs, c.prefs) << joined;
    EXPECT_EQ(o.scene, c.scene) << joined;
    EXPECT_EQ(o.content, c.content) << joined;
    EXPECT_EQ(o.headless, c.headless) << joined;
    EXPECT_EQ(o.trace, c.trace) << joined;
    EXPECT_EQ(o.seed, c.seed) << joined;
  }
}

TEST(Options, StorePagesAreUnsetUnlessGiven) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"run", "--headless", "--script", "a"}, o, error)) << error;
  EXPECT_EQ(o.storePage, "");
  EXPECT_EQ(o.moreGames, "");
  // Parses into the Options already used above, with one address given as a separate word and the
  // other after "=", so both spellings are covered.
  ASSERT_TRUE(ParseOptions({"run", "--headless", "--script", "a", "--store-page", "https://store.example/formshift",
                            "--more-games=https://store.example/dev"},
                           o, error))
      << error;
  EXPECT_EQ(o.storePage, "https://store.example/formshift");
  EXPECT_EQ(o.moreGames, "https://store.example/dev");
  EXPECT_FALSE(ParseOptions({"run", "--headless", "--script", "a", "--store-page"}, o, error));
  EXPECT_NE(error.find("--store-page needs a value"), std::string::npos) << error;
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(Options, CatalogueAddressesComeFromTheCommandLineThenTheEnvironment) {
  struct AddressCase {
    std::vector<std::string> args;
    const char* catalogueEnv;  // nullptr: unset
    const char* offlineEnv;
    std::string catalogue, offline;
  };
  const std::vector<AddressCase> cases = {
      {{}, nullptr, nullptr, "", ""},
      {{"--catalogue-url", "http://a:1"}, nullptr, nullptr, "http://a:1", ""},
      {{"--offline-catalogue-url=https://b"}, nullptr, nullptr, "", "https://b"},
      {{}, "http://env", "https://env-off", "http://env", "https://env-off"},
      {{"--catalogue-url", "http://flag"}, "http://env", nullptr, "http://flag", ""},
  };
  for (const AddressCase& c : cases) {
    // A null entry has to unset the variable, not just leave it alone: the row with both variables
    // set comes before one that expects an empty offline address, and the caller's own environment
    // could hold a value too.
    c.catalogueEnv ? setenv("FORMSHIFT_CATALOGUE_URL", c.catalogueEnv, 1) : unsetenv("FORMSHIFT_CATALOGUE_URL");
    c.offlineEnv ? setenv("FORMSHIFT_OFFLINE_CATALOGUE_URL", c.offlineEnv, 1)
                 : unsetenv("FORMSHIFT_OFFLINE_CATALOGUE_URL");
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions(c.args, o, error)) << error;
    // Must come after parsing, because an address given by a flag has to survive this call while
    // an empty one is filled.
    AddCatalogueAddressesFromEnvironment(o);
    EXPECT_EQ(o.catalogueUrl, c.catalogue);
    EXPECT_EQ(o.offlineCatalogueUrl, c.offline);
  }
  std::string error;
  Options o;
  EXPECT_FALSE(ParseOptions({"--catalogue-url"}, o, error));
  EXPECT_NE(error.find("--catalogue-url needs a value"), std::string::npos) << error;
}

// Checks the defaults first, then every one of these settings changed on one command line, mixing
// both ways of giving a number.
TEST(Options, WindowSettings) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({}, o, error)) << error;
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_TRUE(o.vsync);
  EXPECT_TRUE(o.shadows);
  ASSERT_TRUE(ParseOptions({"--width", "800", "--height=600", "--fullscreen", "--no-vsync", "--no-shadows"}, o, error))
      << error;
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.vsync);
  EXPECT_FALSE(o.shadows);

  // Covers a word instead of a number, a width that is too small, a height that is too large, a
  // number with a unit stuck to it, and a value given to a flag that takes none.
  const std::vector<std::vector<std::string>> refused = {
      {"--width", "wide"}, {"--width", "159"}, {"--height", "16385"}, {"--height", "600px"}, {"--fullscreen=yes"}};
  for (const auto& args : refused) {
    EXPECT_FALSE(ParseOptions(args, o, error)) << args[0];
    // The message must name the option without its value: "--fullscreen=yes" is cut at index 12 to
    // "--fullscreen". Without an "=", find returns npos and substr keeps the whole word.
    EXPECT_NE(error.find(args[0].substr(0, args[0].find('='))), std::string::npos) << error;
  }
}

TEST(Options, RecordingAndSound) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({}, o, error)) << error;
  EXPECT_TRUE(o.record.empty());
  EXPECT_TRUE(o.sound);
  ASSERT_TRUE(ParseOptions({"--record", "bug.fsa", "--no-sound"}, o, error)) << error;
  EXPECT_EQ(o.record, "bug.fsa");
  EXPECT_FALSE(o.sound);
  EXPECT_FALSE(ParseOptions({"--record"}, o, error));
  EXPECT_NE(error.find("--record needs a value"), std::string::npos) << error;
  EXPECT_FALSE(ParseOptions({"--no-sound=1"}, o, error));
  // Besides the two options, the usage text has to mention the F1 and F9 keys and the bindings
  // file.
  for (const char* listed : {"--record FILE", "--no-sound", "F1", "F9", "bindings.txt"}) {
    EXPECT_NE(Usage().find(listed), std::string::npos) << listed;
  }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// What a value option is given in the check below, by the name its help line shows.
std::string SampleValue(const std::string& typeName) {
  // 800 has to suit every option whose help shows N, the window's width and height among them. A
  // new value name that would refuse "a.fsa" needs a branch of its own here.
  if (typeName == "N") return "800";
  if (typeName == "URL") return "https://store.example/formshift";
  if (typeName == "NAME|N") return "GamePlay";
  return "a.fsa";  // FILE, PATH, DIR
}

// Compares help and parser in both directions: the names read from the help must equal
// OptionNames, order included, and each one must then parse by itself with a sample value.
TEST(Options, HelpListsExactlyWhatTheParserAccepts) {
  Options unused;
  CommandLine line(unused, "1.2.3");
  const std::string help = line.Help();
  // Every "-x" or "--name" that opens a line of the help, with the value name after it.
  std::vector<std::pair<std::string, std::string>> listed;
  std::istringstream lines(help);
  for (std::string text; std::getline(lines, text);) {
    // Reading by words skips the indentation. Names on one line must be joined by a comma without
    // a space: "-h,--help" is one word and yields two names, whereas after "-h, --help" the second
    // would be lost.
    std::istringstream words(text);
    std::string first, second;
    words >> first >> second;
    if (!first.starts_with("-")) continue;
    std::string names = first;
    // A second word counts as the value name only if it starts with a capital, as FILE does in
    // "--script FILE". A flag's description therefore has to start in lower case, or its first
    // word would be taken for a value. The empty test comes before second[0] is read.
    std::string value = second.starts_with("-") || second.empty() || !std::isupper(second[0]) ? "" : second;
    std::istringstream split(names);
    for (std::string name; std::getline(split, name, ',');) listed.emplace_back(name, value);
  }
  std::vector<std::string> listedNames;
  for (const auto& [name, value] : listed) listedNames.push_back(name);
  EXPECT_EQ(listedNames, line.OptionNames()) << help;
  for (const auto& [name, value] : listed) {
    std::vector<std::string> args = {name};
    if (!value.empty()) args.push_back(SampleValue(value));
    Options o;
    std::string error;
    // --fullscreen beside --windowed is refused as a pair, never alone.
    EXPECT_TRUE(ParseOptions(args, o, error)) << name << ": " << error;
    // The short -h is exempt from being recorded under its own name; every other listed name must
    // be reported as given.
    EXPECT_TRUE(o.Given(name) || name == "-h") << name;
  }
  // The colon ties the match to the command's own entry, as "run" alone could turn up inside a
  // description.
  for (const char* command : {"play", "run", "check-content", "schema", "help"}) EXPECT_NE(help.find(std::string(command) + ":"), std::string::npos);
  Options o;
  std::string error;
  EXPECT_FALSE(ParseOptions({"--store-url", "https://a"}, o, error));
  EXPECT_NE(error.find("unknown option --store-url"), std::string::npos) << error;
  EXPECT_EQ(help.find("--store-url"), std::string::npos);
}

// The version handed to the constructor must reach the page's title line, and every option name
// must appear in the page in bold.
TEST(Options, VersionAndTheManualPageComeFromTheSameDefinitions) {
  Options o;
  CommandLine line(o, "1.2.3");
  std::string error;
  ASSERT_TRUE(line.Parse({"--version"}, error)) << error;
  EXPECT_EQ(o.mode, Options::Mode::Version);
  const std::string man = line.ManPage();
  EXPECT_NE(man.find(".TH FORMSHIFT 6 \"\" \"formshift 1.2.3\""), std::string::npos) << man;
  for (const std::string& name : line.OptionNames()) {
    std::string roff;
    // Escapes each hyphen as roff expects, so --no-sound is searched for as \-\-no\-sound between
    // the codes that switch bold on and off.
    for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(man.find("\\fB" + roff + "\\fR"), std::string::npos) << name;
  }
  // A description never starts a roff request of its own.
  std::istringstream lines(man);
  // Roff reads a line that begins with a dot as a request, so description text starting that way
  // would vanish or change the layout. Only the listed requests may open such a line; these are
  // prefix tests, so ".B" also admits ".BR".
  for (std::string text; std::getline(lines, text);) {
    if (!text.starts_with(".")) continue;
    EXPECT_TRUE(text.starts_with(".TH") || text.starts_with(".SH") || text.starts_with(".TP") || text.starts_with(".B") ||
                text.starts_with(".br"))
        << text;
  }
}

// Given separates what the user asked for from what merely holds its default: after --width 800,
// height is still 720 but is not reported as given.
TEST(Options, OppositeFlagsAreRefusedAndTheGivenOnesAreKnown) {
  Options o;
  std::string error;
  EXPECT_FALSE(ParseOptions({"--fullscreen", "--windowed"}, o, error));
  EXPECT_NE(error.find("opposite"), std::string::npos) << error;
  EXPECT_FALSE(ParseOptions({"--shadows", "--no-shadows"}, o, error));
  ASSERT_TRUE(ParseOptions({"--width", "800", "--no-shadows"}, o, error)) << error;
  EXPECT_TRUE(o.Given("--width"));
  EXPECT_TRUE(o.Given("--no-shadows"));
  EXPECT_FALSE(o.Given("--height"));
  EXPECT_EQ(o.height, 720);
}

}  // namespace
}  // namespace app
