// Downloads over WinINet: http, https (Windows' certificate store), ftp.
// Redirects are followed by WinINet, the proxy is the user's Internet
// setting, gzip and deflate answers are decoded. Every read is bounded by
// the request's time-outs, size cap and cancel flag.
//
// The answer is streamed into a temporary file beside the target and moved
// over it only when it arrived completely, so a failed download never leaves
// half a file behind.
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <chrono>

#include "toolkit/port/request_checks.h"
#include "toolkit/port/win32/services.h"
#include "toolkit/port/win32/wide.h"

namespace kivo::port::win32 {
namespace {

std::string last_error_text(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 GetModuleHandleW(L"wininet.dll"), code, 0, reinterpret_cast<wchar_t*>(&text), 0,
                                 nullptr);
  std::string out = n ? narrow(text, int(n)) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out;
}

// Closes a WinINet handle when it goes out of scope.
struct Handle {
  HINTERNET h = nullptr;
  ~Handle() {
    if (h) InternetCloseHandle(h);
  }
};

struct TempFile {
  std::string target;
  std::wstring name;
  HANDLE file = INVALID_HANDLE_VALUE;

  bool create() {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      name = widen(target + ".part" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(counter.fetch_add(1, std::memory_order_relaxed)));
      file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) return true;
      if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    name.clear();
    return false;
  }
  bool write(const char* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
  }
  void discard() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!name.empty()) DeleteFileW(name.c_str());
    name.clear();
  }
  bool finish() {
    const bool closed = CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!closed || !MoveFileExW(name.c_str(), widen(target).c_str(), MOVEFILE_REPLACE_EXISTING)) {
      DeleteFileW(name.c_str());
      name.clear();
      return false;
    }
    name.clear();
    return true;
  }
};

// Header lines of the final answer, without the status line.
std::vector<std::string> answer_headers(HINTERNET request) {
  std::vector<std::string> lines;
  DWORD size = 0;
  HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);
  if (size == 0 || size > 4 * kMaxResponseHeaderBytes) return lines;
  std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
  if (!HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, nullptr)) return lines;
  const std::string text = narrow(raw.c_str());
  size_t bytes = 0, pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 2;
    if (first) {  // the status line
      first = false;
      continue;
    }
    if (line.empty() || lines.size() >= kMaxResponseHeaders || bytes + line.size() > kMaxResponseHeaderBytes) continue;
    bytes += line.size();
    lines.push_back(std::move(line));
  }
  return lines;
}

class WinInetHttp : public Http {
 public:
  bool open() override { return true; }

  HttpResult get(const HttpRequest& request) override {
    HttpResult result;
    if (!check_http_request(request, result)) return result;
    const std::string& url = request.url;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed_ms = [&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    const std::wstring agent = widen(request.user_agent.empty() ? "kivo" : request.user_agent);
    Handle session{InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
    if (!session.h) {
      result.failure = HttpFailure::NoAnswer;
      result.error = "the transfer library could not start: " + last_error_text(GetLastError());
      return result;
    }
    DWORD connect = DWORD(request.connect_timeout_ms), total = DWORD(request.total_timeout_ms);
    InternetSetOptionW(session.h, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    InternetSetOptionW(session.h, INTERNET_OPTION_SEND_TIMEOUT, &total, sizeof total);
    InternetSetOptionW(session.h, INTERNET_OPTION_RECEIVE_TIMEOUT, &total, sizeof total);
    BOOL decode = TRUE;
    InternetSetOptionW(session.h, INTERNET_OPTION_HTTP_DECODING, &decode, sizeof decode);

    std::wstring headers = L"Pragma: no-cache\r\nCache-Control: no-cache\r\n";
    if (result.is_http)
      for (const std::string& line : request.headers) headers += widen(line) + L"\r\n";
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_PASSIVE;
    if (request.max_redirects <= 0) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
    Handle answer{InternetOpenUrlW(session.h, widen(url).c_str(), headers.c_str(), DWORD(headers.size()), flags, 0)};
    if (!answer.h) {
      const DWORD code = GetLastError();
      result.error_code = int(code);
      result.failure = code == ERROR_INTERNET_TIMEOUT         ? HttpFailure::TimedOut
                       : code == ERROR_INTERNET_INVALID_URL ||
                               code == ERROR_INTERNET_UNRECOGNIZED_SCHEME
                           ? HttpFailure::BadUrl
                           : HttpFailure::NoAnswer;
      result.error = last_error_text(code);
      return result;
    }
    if (result.is_http) {
      DWORD status = 0, size = sizeof status;
      if (HttpQueryInfoW(answer.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        result.status = long(status);
      result.headers = answer_headers(answer.h);
      result.answered = result.status > 0 && (result.status < 300 || result.status >= 400);
      if (result.status == 304) {
        result.ok = true;  // not modified: the caller keeps what it has
        return result;
      }
    }

    TempFile file;
    file.target = request.target_file;
    if (!file.create()) {
      result.failure = HttpFailure::FileWrite;
      result.error = "file not written: cannot create a temporary file";
      return result;
    }
    char buffer[65536];
    for (;;) {
      if (request.cancel && request.cancel->load(std::memory_order_acquire)) {
        result.failure = HttpFailure::Cancelled;
        result.error = "cancelled";
        break;
      }
      if (elapsed_ms() > request.total_timeout_ms) {
        result.failure = HttpFailure::TimedOut;
        result.error = "the transfer took longer than " + std::to_string(request.total_timeout_ms) + " ms";
        break;
      }
      DWORD got = 0;
      if (!InternetReadFile(answer.h, buffer, sizeof buffer, &got)) {
        const DWORD code = GetLastError();
        result.error_code = int(code);
        result.failure = code == ERROR_INTERNET_TIMEOUT ? HttpFailure::TimedOut : HttpFailure::Transfer;
        result.error = last_error_text(code);
        break;
      }
      if (got == 0) {
        if (file.finish()) {
          result.ok = true;
          result.answered = true;
          return result;
        }
        result.failure = HttpFailure::FileWrite;
        result.error = "file not written: the temporary file could not take its name";
        return result;
      }
      result.answered = true;
      if (got > request.max_bytes - result.bytes || result.bytes > request.max_bytes) {
        result.failure = HttpFailure::TooLarge;
        result.error = "answer larger than " + std::to_string(request.max_bytes) + " bytes";
        break;
      }
      if (!file.write(buffer, got)) {
        result.failure = HttpFailure::FileWrite;
        result.error = "file not written: disk full or not writable";
        break;
      }
      result.bytes += got;
    }
    file.discard();
    return result;
  }
};

}  // namespace

std::unique_ptr<Http> make_http() { return std::make_unique<WinInetHttp>(); }

}  // namespace kivo::port::win32
