// A local catalogue server for play and tests: serves the promotion catalogue documents and their
// pictures from content folders, bound to 127.0.0.1 on a port it prints.
//
//   catalogue_server --root content/catalogue [--root MORE] [--port N] [--hostile]
//
// A request path is looked up in each root in turn ("/games/getjson" is ROOT/games/getjson). In
// every file but a picture, "@SERVER@" becomes the server's own address, so a document can name
// pictures on the same server whatever port it got. "/status/N/..." answers with HTTP status N;
// "/redirect/N/PATH" redirects N times before it reaches /PATH.
// With --hostile it also plays the servers a game must survive, each path under /hostile/ (what
// follows the kind is ignored, so a picture's address can end in .png):
//   /hostile/drip/...      answers 200 and sends its body one byte every 200 ms, for ever
//   /hostile/silence/...   takes the request and never answers
//   /hostile/endless/...   sends an endless body as fast as the client takes it
//   /hostile/loop/...      redirects to itself, for ever
//   /hostile/huge-header/  sends a header line of 1 MiB
// Each of them ends when the client goes or the server stops, and after ten minutes at most.
// Ends on SIGINT or SIGTERM.

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsPicture(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp" || ext == ".tga";
}

const char* ContentType(const fs::path& p) {
  const std::string ext = p.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".gif") return "image/gif";
  if (ext == ".bmp") return "image/bmp";
  if (ext == ".json" || ext.empty()) return "application/json";
  return "application/octet-stream";
}

// The file a request path names inside one of the roots, or empty. No step may leave the root.
fs::path Resolve(const std::vector<fs::path>& roots, const std::string& path) {
  const fs::path relative = fs::path(path).relative_path().lexically_normal();
  if (relative.empty() || *relative.begin() == "..") return {};
  for (const fs::path& root : roots) {
    std::error_code ec;
    const fs::path file = root / relative;
    if (fs::is_regular_file(file, ec)) return file;
  }
  return {};
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

int Usage(const std::string& why) {
  std::cerr << "catalogue_server: " << why << "\n"
            << "usage: catalogue_server --root DIR [--root DIR ...] [--port N] [--hostile]\n";
  return 2;
}

// Set when the server stops: every hostile answer still going ends with it.
std::atomic<bool> g_stopping = false;
constexpr auto kHostileLimit = std::chrono::minutes(10);

void AddHostileRoutes(httplib::Server& server) {
  server.Get(R"(/hostile/drip(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    const auto until = std::chrono::steady_clock::now() + kHostileLimit;
    res.set_chunked_content_provider("image/png", [until](std::size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (g_stopping || std::chrono::steady_clock::now() > until || !sink.is_writable()) return false;
      return sink.write("\x89", 1);
    });
  });
  server.Get(R"(/hostile/silence(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    const auto until = std::chrono::steady_clock::now() + kHostileLimit;
    while (!g_stopping && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    res.status = 204;
  });
  server.Get(R"(/hostile/endless(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    const auto until = std::chrono::steady_clock::now() + kHostileLimit;
    res.set_chunked_content_provider("application/json", [until](std::size_t, httplib::DataSink& sink) {
      static const std::string block(64 * 1024, '[');
      if (g_stopping || std::chrono::steady_clock::now() > until || !sink.is_writable()) return false;
      return sink.write(block.data(), block.size());
    });
  });
  server.Get(R"(/hostile/loop(/.*)?)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.path);
  });
  server.Get(R"(/hostile/huge-header(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Padding", std::string(1 << 20, 'h'));
    res.set_content("{}", "application/json");
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> roots;
  int port = 0;
  bool hostile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--hostile") {
      hostile = true;
      continue;
    }
    if ((arg == "--root" || arg == "--port") && i + 1 >= argc) return Usage(arg + " needs a value");
    if (arg == "--root") {
      roots.emplace_back(argv[++i]);
      if (!fs::is_directory(roots.back())) return Usage("no folder " + roots.back().string());
    } else if (arg == "--port") {
      const std::string value = argv[++i];
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
        return Usage("--port needs a number from 0 to 65535");
      }
    } else {
      return Usage("unknown argument " + arg);
    }
  }
  if (roots.empty()) return Usage("give at least one --root");

  // Signals are taken by one thread that stops the server; the server's threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  std::string self;
  server.Get(R"(/status/(\d{3})(/.*)?)", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("status " + std::string(req.matches[1]) + "\n", "text/plain");
  });
  server.Get(R"(/redirect/(\d{1,3})(/.*)?)", [](const httplib::Request& req, httplib::Response& res) {
    const int left = std::stoi(req.matches[1]);
    const std::string rest = req.matches[2];
    res.set_redirect(left == 0 ? (rest.empty() ? "/" : rest) : "/redirect/" + std::to_string(left - 1) + rest);
  });
  if (hostile) AddHostileRoutes(server);
  server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    const fs::path file = Resolve(roots, req.path);
    if (file.empty()) {
      res.status = 404;
      res.set_content("no " + req.path + "\n", "text/plain");
      return;
    }
    std::string body = ReadAll(file);
    if (!IsPicture(file)) ReplaceAll(body, "@SERVER@", self);
    res.set_content(body, ContentType(file));
  });

  const int bound =
      port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "catalogue_server: cannot listen on 127.0.0.1" << (port ? ":" + std::to_string(port) : "") << "\n";
    return 1;
  }
  self = "http://127.0.0.1:" + std::to_string(bound);
  std::cout << "catalogue server on " << self << std::endl;

  std::atomic<bool> listenEnded = false;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // A stop asked before the server listens would be lost and leave it listening for ever.
    while (!server.is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_stopping = true;
    server.stop();
  });
  const bool ok = server.listen_after_bind();
  listenEnded = true;
  if (stopper.joinable()) {
    // Stopped some other way: let the waiting thread go too.
    kill(getpid(), SIGTERM);
    stopper.join();
  }
  return ok ? 0 : 1;
}
