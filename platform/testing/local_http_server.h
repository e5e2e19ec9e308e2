// A small HTTP server on 127.0.0.1 for the web tests: canned replies by path, bounded in time.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace quob::testing_support {

struct CannedReply {
  int status = 200;
  std::string body;
  std::string location;  // for redirections
};

// One background thread, started by the constructor, takes connections one after another and gives
// each a single reply. Tests call Route and LastRequest from their own thread meanwhile, so both
// share a mutex with Answer.
class LocalHttpServer {
 public:
  LocalHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads the choice back for Url and Port.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses listener_ at once.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    // The flag must be set before the join, or the join would last until the 30-second deadline.
    // The listener is closed only after the thread that polls it has ended.
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Route(const std::string& path, CannedReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }
  std::string LastRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_request_;
  }

 private:
  void Serve() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 50 ms limit lets the loop look at stop_ again while no client connects.
      if (poll(&waiting, 1, 50) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      Answer(client);
      close(client);
    }
  }

  static std::string ReadRequest(int client) {
    std::string request;
    char chunk[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < deadline) {
      std::size_t head_end = request.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        std::size_t length_at = request.find("Content-Length: ");
        std::size_t body = 0;
        // The position test keeps a "Content-Length: " inside the body from being taken for the
        // header.
        if (length_at != std::string::npos && length_at < head_end)
          body = std::stoul(request.substr(length_at + 16));
        // With head_end 60 and a body length of 10, the request is complete at 74 bytes, the 4
        // being the blank line's. A request still short after 500 ms is returned as far as it
        // came.
        if (request.size() >= head_end + 4 + body) break;
      }
      pollfd waiting{client, POLLIN, 0};
      if (poll(&waiting, 1, 100) <= 0) continue;
      ssize_t got = recv(client, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      request.append(chunk, static_cast<std::size_t>(got));
    }
    return request;
  }

  void Answer(int client) {
    std::string request = ReadRequest(client);
    std::size_t path_start = request.find(' ');
    std::size_t path_end = request.find(' ', path_start + 1);
    // For "GET /a HTTP/1.1" the blanks are at 3 and 6, so the path is the 2 characters from 4,
    // "/a". A query string stays part of the path.
    std::string path = path_start == std::string::npos || path_end == std::string::npos
                           ? std::string()
                           : request.substr(path_start + 1, path_end - path_start - 1);
    CannedReply reply{404, "not found\n", ""};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      last_request_ = request;
      auto found = routes_.find(path);
      // The reply is copied under the lock, so sending needs no lock and Route may replace the
      // entry meanwhile.
      if (found != routes_.end()) reply = found->second;
      // Coming after the lookup, the echo wins over a route set for the same path.
      if (path == "/echo") reply = CannedReply{200, request.substr(request.find("\r\n\r\n") + 4), ""};
    }
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) +
                       (reply.status < 300 ? " OK" : reply.status < 400 ? " Found" : " Not Found") +
                       "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\n";
    if (!reply.location.empty()) text += "Location: " + reply.location + "\r\n";
    text += "\r\n" + reply.body;
    std::size_t sent = 0;
    while (sent < text.size()) {
      // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client that has
      // hung up into an error result instead of a SIGPIPE.
      ssize_t n = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, CannedReply> routes_;
  std::string last_request_;
};

}  // namespace quob::testing_support
