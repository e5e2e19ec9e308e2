// The services' fake web server for tests: web_fake_server.py started on 127.0.0.1, over
// HTTPS with a test authority and server certificate made by openssl at test time.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/child_process.h"

namespace quob::services::testing {

// Runs a Python web server as a detached process and talks to it through files in a temporary
// folder. The constructor writes empty routes, makes certificates when tls is asked for, starts
// the script and waits for its port file; the destructor writes a stop file and removes the
// folder. Started() tells whether a port was read, so a test checks it before relying on Base().
// Routes() and Requests() exchange data by rewriting and rereading files.
class FakeWebServer {
 public:
  //! A server in a fresh folder; with tls, the authority's file is CaFile().
  FakeWebServer(const std::string& name, bool tls)
      : folder_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(std::random_device{}()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    WriteFile("routes.json", "{}");
    if (tls) MakeCertificates();
    std::vector<std::string> words = {"/usr/bin/python3", std::string(QUOB_SOURCE_DIR) + "/services/tests/fixtures/web_fake_server.py",
                                      Path("routes.json"), Path("requests.jsonl"), Path("port")};
    if (tls) {
      words.push_back(Path("server.pem"));
      words.push_back(Path("server.key"));
    }
    platform::StartDetached(words, folder_.c_str());
    // Polls up to 200 times at 50 ms, about 10 seconds; without a port file port_ stays 0 and
    // Started() is false.
    for (int i = 0; i < 200 && !std::filesystem::exists(folder_ / "port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream(folder_ / "port") >> port_;
    scheme_ = tls ? "https" : "http";
  }
  ~FakeWebServer() {
    WriteFile("port.stop", "");
    // The process is detached, so there is no handle to wait on; the pause leaves it time to
    // notice the stop file before its folder goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::filesystem::remove_all(folder_);
  }
  // A copy's destructor would stop the server and delete the folder while the other object still
  // uses them.
  FakeWebServer(const FakeWebServer&) = delete;
  FakeWebServer& operator=(const FakeWebServer&) = delete;

  bool Started() const { return port_ > 0; }
  std::string Base() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
  std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string CaFile() const { return Path("ca.pem"); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  //! The routes as a JSON object text (read again at each request).
  void Routes(const std::string& json) { WriteFile("routes.json", json); }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the method returns.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  //! The request log: one JSON line per request.
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_ / "requests.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  void Run(std::vector<std::string> words) {
    std::string output;
    platform::RunAndCollect(words, folder_.c_str(), output, [] {});
  }
  void MakeCertificates() {
    // -nodes leaves the keys without a passphrase, so openssl does not stop to ask for one.
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    std::vector<std::string> ca = {"openssl", "req", "-x509"};
    ca.insert(ca.end(), ec.begin(), ec.end());
    for (const char* w : {"-keyout", "ca.key", "-out", "ca.pem", "-days", "1", "-subj", "/CN=Test Authority", "-addext",
                          "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
      ca.emplace_back(w);
    Run(ca);
    std::vector<std::string> request = {"openssl", "req"};
    request.insert(request.end(), ec.begin(), ec.end());
    for (const char* w : {"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"}) request.emplace_back(w);
    Run(request);
    // Clients check the host against subjectAltName, and Base() names the server by IP address, so
    // the IP entry is needed besides the common name.
    WriteFile("server.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    Run({"openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
         "server.pem", "-days", "1", "-extfile", "server.ext"});
  }

  std::filesystem::path folder_;
  std::string scheme_;
  int port_ = 0;
};

}  // namespace quob::services::testing
