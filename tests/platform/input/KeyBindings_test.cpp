// Key bindings: the game's own, changed by a settings file a player edits, and written back out.

#include "platform/input/KeyBindings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Pins how key names, bindings and the player's text file turn into one another. The tests mostly
// start from a fresh copy of the defaults, change it with Apply in the file's own line format, and
// read the result back by action, by key or as help text; the round trip puts Save and Load in
// between. The lookup here keeps an unbound action, an empty list, apart from an unknown one,
// which gives a placeholder entry.
std::vector<std::string> KeysOf(const KeyBindings& b, const char* action) {
  const InputAction* a = b.Find(action);
  return a ? a->keys : std::vector<std::string>{"(no such action)"};
}

// Keyboard names lose their outer blanks and take SDL's capitals ("left ctrl" to "Left Ctrl"),
// while pad names go to lower case, prefix included ("PAD:RightTrigger" to "pad:righttrigger"). A
// name that fits neither gives an empty string, not an error.
TEST(KeyBindings, KeysAreWrittenAsPlayersWriteThem) {
  struct Case {
    const char* written;
    const char* canonical;  // "" : no key
  } cases[] = {
      {"w", "W"},
      {" W ", "W"},
      {"space", "Space"},
      {"left ctrl", "Left Ctrl"},
      {"ESCAPE", "Escape"},
      {"f9", "F9"},
      {"1", "1"},
      {"pad:A", "pad:a"},
      {"pad:start", "pad:start"},
      {"PAD:RightTrigger", "pad:righttrigger"},
      {"pad:nonsense", ""},
      {"Banana", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(KeyBindings::CanonicalKey(c.written), c.canonical);
  }
}

// Every default is a key the file can name, so Format writes nothing Apply would refuse.
TEST(KeyBindings, TheDefaultsAreKeysAndEveryActionIsNamedOnce) {
  const KeyBindings b = KeyBindings::Defaults();
  std::set<std::string> names;
  for (const InputAction& a : b.Actions()) {
    SCOPED_TRACE(a.name);
    EXPECT_TRUE(names.insert(a.name).second);
    EXPECT_FALSE(a.keys.empty());
    // A canonical name must map to itself; an unknown key would come back empty and fail as well.
    for (const std::string& k : a.keys) EXPECT_EQ(KeyBindings::CanonicalKey(k), k);
  }
  EXPECT_EQ(KeysOf(b, "move_up"), (std::vector<std::string>{"W", "Up"}));
  EXPECT_EQ(KeysOf(b, "pause"), (std::vector<std::string>{"Escape", "pad:start"}));
}

TEST(KeyBindings, AFileChangesTheActionsItNamesAndLogsWhatItCannotUse) {
  KeyBindings b = KeyBindings::Defaults();
  LogCapture log;
  // Comments and blank lines count towards the line number in a warning: the bad pick line is the
  // sixth, after one comment, one blank line and three good ones.
  b.Apply(
      "# my keys\n"
      "\n"
      "jump = Left Shift, pad:b\n"
      "FIRE=  Return ,return\n"
      "pause =\n"
      "pick = E, Banana\n"
      "dance = D\n"
      "just words\n",
      "bindings.txt");
  EXPECT_EQ(KeysOf(b, "jump"), (std::vector<std::string>{"Left Shift", "pad:b"}));
  EXPECT_EQ(KeysOf(b, "fire"), (std::vector<std::string>{"Return"}));  // names any case, once
  EXPECT_TRUE(KeysOf(b, "pause").empty());                             // unbound
  // One bad key refuses the whole line: E alone would be valid, yet the action keeps its full
  // default list.
  EXPECT_EQ(KeysOf(b, "pick"), KeysOf(KeyBindings::Defaults(), "pick"));
  EXPECT_TRUE(log.Contains("bindings.txt:6: \"Banana\" names no key; pick keeps E, pad:b", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("bindings.txt:7: no action is called \"dance\"", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("bindings.txt:8: expected ACTION = KEY", LogLevel::Warning));
  // Exactly three: the comment, the blank line, the doubled Return and the empty pause line raise
  // no warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(b.ActionsOf("Escape").empty());
  std::vector<std::string> onReturn;
  for (const InputAction* a : b.ActionsOf("Return")) onReturn.push_back(a->name);
  // fire took Return from the text above, while skip already had it by default; binding a key to
  // one action does not take it from another.
  EXPECT_EQ(onReturn, (std::vector<std::string>{"fire", "skip"}));  // one key may do two things
}

// What a player's file says comes back exactly: saved, loaded, every action and its keys.
TEST(KeyBindings, ASavedFileLoadsBackTheSameBindings) {
  KeyBindings changed = KeyBindings::Defaults();
  changed.Apply("jump = Left Shift\nrockets =\nto_car = pad:dpup, Keypad 5\n", "test");
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("bindings-" + std::to_string(getpid()) + ".txt");
  std::string error;
  ASSERT_TRUE(changed.Save(file, error)) << error;
  LogCapture log;
  const KeyBindings loaded = KeyBindings::Load(file);
  // Not enough by itself, as a missing file also loads without a warning; the comparisons below
  // show that the file was read.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  ASSERT_EQ(loaded.Actions().size(), changed.Actions().size());
  for (std::size_t i = 0; i < changed.Actions().size(); ++i) {
    SCOPED_TRACE(changed.Actions()[i].name);
    EXPECT_EQ(loaded.Actions()[i].name, changed.Actions()[i].name);
    EXPECT_EQ(loaded.Actions()[i].keys, changed.Actions()[i].keys);
  }
  EXPECT_EQ(KeysOf(loaded, "to_car"), (std::vector<std::string>{"pad:dpup", "Keypad 5"}));
  std::filesystem::remove(file);
}

TEST(KeyBindings, AMissingFileMeansTheDefaultsAndAnUnwritableOneSaysWhere) {
  LogCapture log;
  const KeyBindings b = KeyBindings::Load("/nonexistent-folder/bindings.txt");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(KeysOf(b, "jump"), KeysOf(KeyBindings::Defaults(), "jump"));
  std::string error;
  // Save does not create the missing folder: it returns false and puts the path in the caller's
  // error text.
  EXPECT_FALSE(b.Save("/nonexistent-folder/bindings.txt", error));
  EXPECT_NE(error.find("/nonexistent-folder/bindings.txt"), std::string::npos);
  EXPECT_EQ(BindingsPathBeside("/home/p/.local/share/formshift/prefs.db"),
            std::filesystem::path("/home/p/.local/share/formshift/bindings.txt"));
}

// What sits at the bindings path is the player's: a pipe must not hang the start, a device or a
// huge file must not fill the memory, and a file of bad lines must not flood the log.
TEST(KeyBindings, OnlyARegularFileOfSaneSizeIsReadAndItsFaultsAreBounded) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bindings-odd-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path fifo = dir / "fifo.txt", zero = dir / "zero.txt", huge = dir / "huge.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", zero);
  {
    std::ofstream(huge) << "jump = Left Shift\n";
    std::filesystem::resize_file(huge, std::uintmax_t{100} << 20);  // 100 MB, sparse
  }
  struct Case {
    std::filesystem::path file;
    const char* reason;
  };
  for (const Case& c : {Case{fifo, "named pipe"}, Case{zero, "character device"}, Case{huge, "104857600 bytes"},
                        Case{dir, "directory"}}) {
    SCOPED_TRACE(c.file.string());
    LogCapture log;
    auto loaded = std::make_shared<std::promise<KeyBindings>>();
    std::future<KeyBindings> result = loaded->get_future();
    std::thread([loaded, file = c.file] { loaded->set_value(KeyBindings::Load(file)); }).detach();
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // A reader stuck on the pipe is let go by a writer that opens and closes it.
      ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
      result.wait();
      ADD_FAILURE() << "loading the bindings did not return within 10 s";
      continue;
    }
    const KeyBindings b = result.get();
    EXPECT_EQ(KeysOf(b, "jump"), KeysOf(KeyBindings::Defaults(), "jump"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(c.file.string() + ": the key bindings could not be read", LogLevel::Warning));
    EXPECT_TRUE(log.Contains(c.reason, LogLevel::Warning));
  }

  // 100,000 bad lines within the size cap: twenty told, the rest counted, the good line applied.
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "nonsense\n";
  text += "jump = Left Shift\n";
  LogCapture log;
  KeyBindings b = KeyBindings::Defaults();
  b.Apply(text, "bad.txt");
  EXPECT_EQ(KeysOf(b, "jump"), (std::vector<std::string>{"Left Shift"}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 21);
  EXPECT_TRUE(log.Contains("bad.txt:20: expected ACTION = KEY", LogLevel::Warning));
  EXPECT_FALSE(log.Contains("bad.txt:21:", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("bad.txt: and 99980 more faulty lines", LogLevel::Warning));
  std::filesystem::remove_all(dir);
}

TEST(KeyBindings, TheHelpListsEveryActionWithTheKeysInForce) {
  KeyBindings b = KeyBindings::Defaults();
  b.Apply("jump = Left Shift\nrockets =\n", "test");
  const auto lines = b.HelpLines();
  auto keysFor = [&](const std::string& description) {
    for (const auto& [keys, what] : lines) {
      if (what == description) return keys;
    }
    return std::string("(missing)");
  };
  EXPECT_EQ(keysFor("jump"), "Left Shift");
  EXPECT_EQ(keysFor("rockets"), "(none)");
  EXPECT_EQ(keysFor("move forward"), "W, Up");
  EXPECT_EQ(keysFor("grab the car and throw it; get into the vehicle"), "G");  // one line for one set of keys
  b.Apply("board = H\n", "test");
  const auto apart = b.HelpLines();
  EXPECT_EQ(std::count_if(apart.begin(), apart.end(), [](const auto& l) { return l.second == "grab the car and throw it"; }), 1);
}

// The panel leaves out what does nothing where the player is: no move line without a joystick.
TEST(KeyBindings, TheHelpLeavesOutTheActionsThatDoNothingHere) {
  const KeyBindings b = KeyBindings::Defaults();
  const auto lines = b.HelpLines([](const InputAction& a) { return a.name == "pause" || a.kind == InputActionKind::Window; });
  std::vector<std::string> what;
  for (const auto& line : lines) what.push_back(line.second);
  EXPECT_EQ(what, (std::vector<std::string>{"pause, resume; close a dialog; back", "show or hide this help", "start or stop recording the session"}));
}

// A file the first session of an older version wrote: actions since renamed keep the player's
// keys under their new names, and one that no longer exists is passed over without a word.
TEST(KeyBindings, AnOlderFileKeepsItsKeysUnderTheNewNames) {
  KeyBindings b = KeyBindings::Defaults();
  LogCapture log;
  b.Apply("punch = Z, pad:x\ndrive = H\nfire_held = F, Left Ctrl\nrockets = R\npower_snow = 4\n", "old.txt");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(KeysOf(b, "melee"), (std::vector<std::string>{"Z", "pad:x"}));
  EXPECT_EQ(KeysOf(b, "board"), (std::vector<std::string>{"H"}));
  EXPECT_EQ(KeysOf(b, "fire"), KeysOf(KeyBindings::Defaults(), "fire"));
  EXPECT_EQ(b.Find("punch"), nullptr);
  EXPECT_EQ(b.Find("fire_held"), nullptr);
  std::vector<std::string> onZ;
  for (const InputAction* a : b.ActionsOf("Z")) onZ.push_back(a->name);
  EXPECT_EQ(onZ, (std::vector<std::string>{"melee"}));
  // Written back, the file holds the new names only.
  const std::string text = b.Format();
  EXPECT_NE(text.find("\nmelee = Z, pad:x\n"), std::string::npos);
  EXPECT_EQ(text.find("\npunch ="), std::string::npos);
}

}  // namespace
}  // namespace engine
