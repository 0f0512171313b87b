// kvhttpget: the toolkit's download into a file over the port's Http
// service, and the transcript every download leaves in the download log.
#include "toolkit/core/services/http.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "toolkit/core/runtime/runtime.h"
#include "toolkit/port/request_checks.h"
#include "toolkit/core/text/text.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/http.h"
#include "toolkit/port/system_info.h"

namespace {

// Longest piece of an address or file name quoted in a transcript, so that
// the lines after it still fit into the log.
constexpr size_t kQuoteMax = 1024;

struct Shared {
  std::mutex mutex;
  std::string log;
  kvhttp_limits limits;
  bool opened = false;  // the transfer library was prepared once
};

// Never destroyed: a download thread may still run while the process ends.
Shared& shared() {
  static Shared* state = new Shared;
  return *state;
}

void publish(const std::string& transcript) {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  s.log.assign(transcript, 0, kvhttp_log_max);
}

std::string clipped(const std::string& text) {
  if (text.size() <= kQuoteMax) return text;
  return text.substr(0, kQuoteMax) + "...";
}

void add(std::string& log, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Every text argument is clipped by the caller, so a line is never cut and
// always keeps its line end.
void add(std::string& log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log += kivo::core::vformat(format, args);
  va_end(args);
}

void add_error(std::string& log, const kivo::port::HttpResult& r) {
  add(log, "err=%d \"%s\"\r\n", r.error_code, clipped(r.error).c_str());
}

// "PROGRAM (kivo)"; never destroyed, like the shared state.
const std::string& user_agent() {
  static const std::string* agent = [] {
    std::string path = kivo::port::backend().system_info().program_path();
    std::string name = std::filesystem::path(path).filename().string();
    return new std::string(name.empty() ? std::string("kivo") : name + " (kivo)");
  }();
  return *agent;
}

// The part of url after its last "/".
std::string default_file_name(const std::string& url) {
  size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

kivo::port::HttpResult run_transfer(const kivo::port::HttpRequest& request) {
  kivo::port::Http& http = kivo::port::backend().http();
  if (!kivo::core::on_entry_thread()) return http.get(request);
  // On the entry thread windows and timers go on while the answer arrives.
  kivo::port::HttpResult result;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    result = http.get(request);
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire)) {
    kvpump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  worker.join();
  return result;
}

}  // namespace

bool kvis_web_address(const std::string& text) { return kivo::port::is_web_address(text); }

bool kvhttp_header_ok(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (unsigned char c : line)
    if ((c < 32 && c != '\t') || c == 0x7F) return false;
  for (size_t i = 0; i < colon; ++i)
    if (line[i] == ' ' || line[i] == '\t') return false;
  return true;
}

namespace {

bool download(const std::string& url, std::string file, std::string& log, kvhttp_exchange* exchange) {
  using kivo::port::HttpFailure;
  if (file.empty()) file = default_file_name(url);
  add(log, "get %s -> %s\r\n", clipped(url).c_str(), clipped(file).c_str());
  publish(log);

  kvhttp_limits limits;
  bool first = false;
  {
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    limits = s.limits;
    first = !s.opened;
    s.opened = true;
  }
  if (first) {
    if (!kivo::port::backend().http().open()) {
      add(log, "InternetOpen failed\r\n");
      std::lock_guard lock(shared().mutex);
      shared().opened = false;
      return false;
    }
    add(log, "InternetOpen ok\r\n");
  } else {
    add(log, "already open\r\n");
  }

  if (url.size() > kvhttp_max_url) {
    add(log, "URL too long (%zu characters, at most %zu)\r\n", url.size(), kvhttp_max_url);
    return false;
  }
  if (!kvis_web_address(url)) {
    add(log, "unsupported address (only http, https and ftp are fetched)\r\n");
    return false;
  }
  if (file.empty()) {
    add(log, "no file name\r\n");
    return false;
  }
  if (exchange) {
    for (const std::string& line : exchange->request_headers) {
      if (kvhttp_header_ok(line)) continue;
      add(log, "bad request header \"%s\"\r\n", clipped(line).c_str());
      return false;
    }
  }

  kivo::port::HttpRequest request;
  request.url = url;
  // The caller's folder now, even if another thread changes folders later.
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  request.target_file = ec ? file : absolute.string();
  request.connect_timeout_ms = limits.connect_timeout_ms;
  request.total_timeout_ms = limits.total_timeout_ms;
  request.max_bytes = limits.max_bytes;
  request.max_redirects = limits.max_redirects;
  request.user_agent = user_agent();
  if (exchange) {
    request.headers = exchange->request_headers;
    request.cancel = exchange->cancel;
  }

  kivo::port::HttpResult r = run_transfer(request);
  if (exchange) {
    exchange->status = r.is_http ? r.status : 0;
    exchange->response_headers = r.headers;
  }
  switch (r.failure) {
    case HttpFailure::NoFailure:
    case HttpFailure::FileWrite:
      break;
    case HttpFailure::BadUrl:
    case HttpFailure::NoAnswer:
      add(log, "InternetOpenUrl failed (%d)\r\n", r.error_code);
      add_error(log, r);
      return false;
    case HttpFailure::TimedOut:
      if (!r.answered) {
        add(log, "InternetOpenUrl failed (%d)\r\n", r.error_code);
        add(log, "timed out\r\n");
        add_error(log, r);
        return false;
      }
      add(log, "InternetOpenUrl ok\r\n");
      add(log, "timed out after %d bytes\r\n", int(r.bytes));
      add(log, "file not read\r\n");
      add_error(log, r);
      return false;
    case HttpFailure::TooLarge:
      add(log, "InternetOpenUrl ok\r\n");
      add(log, "answer larger than %zu bytes, stopped\r\n", request.max_bytes);
      add(log, "file not read\r\n");
      return false;
    case HttpFailure::Transfer:
    case HttpFailure::Cancelled:
      add(log, "InternetOpenUrl ok\r\n");
      add(log, "file not read\r\n");
      add_error(log, r);
      return false;
  }
  add(log, "InternetOpenUrl ok\r\n");
  add(log, "InternetReadFile ok, read=%d\r\n", int(r.bytes));
  if (r.is_http)
    add(log, "StatusCode=%ld\r\n", r.status);
  else
    add(log, "StatusCode=\r\n");
  if (r.failure == HttpFailure::FileWrite) {
    add(log, "%s\r\n", clipped(r.error).c_str());
    return false;
  }
  if (r.is_http && r.status == 304) add(log, "not modified, file kept\r\n");
  add(log, "ok\r\n");
  return true;
}

}  // namespace

bool kvhttpget(const char* url, const char* file, std::string* transcript, kvhttp_exchange* exchange) {
  std::string log;
  if (exchange) {
    exchange->status = 0;
    exchange->response_headers.clear();
  }
  bool ok = download(url ? url : "", file ? file : "", log, exchange);
  publish(log);
  if (transcript) *transcript = log;
  return ok;
}

std::string kvhttp_header(const std::vector<std::string>& headers, const char* name) {
  const size_t n = name ? std::char_traits<char>::length(name) : 0;
  for (const std::string& line : headers) {
    if (line.size() <= n || line[n] != ':') continue;
    bool same = true;
    for (size_t i = 0; i < n && same; ++i)
      same = std::tolower(static_cast<unsigned char>(line[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (!same) continue;
    const size_t begin = line.find_first_not_of(" \t", n + 1);
    if (begin == std::string::npos) return {};
    return line.substr(begin, line.find_last_not_of(" \t") - begin + 1);
  }
  return {};
}

std::string kvhttplog() {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  return s.log;
}

void kvhttp_setlimits(const kvhttp_limits& limits) {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  s.limits = limits;
}

kvhttp_limits kvhttp_getlimits() {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  return s.limits;
}
