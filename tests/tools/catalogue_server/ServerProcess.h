#pragma once
// The local catalogue server as the tests run it: a real process on 127.0.0.1, serving a
// temporary folder of the test's own documents before the sample catalogue's pictures.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

class CatalogueServerProcess {
 public:
  /// Starts the server over a fresh temporary folder, then the given extra roots; `hostile`
  /// adds its /hostile/ answers (drip, silence, endless, loop, huge-header).
  explicit CatalogueServerProcess(std::vector<std::string> extraRoots = {}, bool hostile = false) {
    root_ = std::filesystem::temp_directory_path() /
            ("formshift-catalogue-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    std::vector<std::string> args = {FORMSHIFT_CATALOGUE_SERVER, "--root", root_.string()};
    if (hostile) args.push_back("--hostile");
    for (const std::string& r : extraRoots) {
      args.push_back("--root");
      args.push_back(r);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, out[0]);
    int err = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (err != 0) {
      close(out[0]);
      throw std::runtime_error("cannot start " + args[0]);
    }
    // The first line names the address: "catalogue server on http://127.0.0.1:PORT".
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const std::string prefix = "catalogue server on ";
    if (line.rfind(prefix, 0) != 0) throw std::runtime_error("the server said \"" + line + "\"");
    address_ = line.substr(prefix.size());
  }
  ~CatalogueServerProcess() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  CatalogueServerProcess(const CatalogueServerProcess&) = delete;
  CatalogueServerProcess& operator=(const CatalogueServerProcess&) = delete;

  /// "http://127.0.0.1:PORT"
  const std::string& Address() const { return address_; }
  /// Writes a file the server serves at `path` ("/games/getjson").
  void Serve(const std::string& path, const std::string& text) const {
    const std::filesystem::path file = root_ / std::filesystem::path(path).relative_path();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  /// Ends the process and waits for it; later requests are refused.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;
  std::string address_;
  pid_t pid_ = -1;
};

/// A port on 127.0.0.1 where nothing listens (bound, then let go): connections are refused.
inline int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

/// A server that accepts connections (the kernel's backlog does) and never answers.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 16);
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { close(fd_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
