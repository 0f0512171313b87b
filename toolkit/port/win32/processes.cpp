// Child processes on Windows: CreateProcess with three anonymous pipes. Only
// the child's ends are inheritable; reads look with PeekNamedPipe first and
// the input pipe is in PIPE_NOWAIT mode, so nothing ever blocks. Nothing goes
// through a command shell.
#include <windows.h>

#include <map>
#include <mutex>

#include "toolkit/port/win32/command_line.h"
#include "toolkit/port/win32/services.h"

namespace kivo::port::win32 {
namespace {

struct Child {
  HANDLE process = nullptr;
  HANDLE in = nullptr, out = nullptr, err = nullptr;  // our ends
  bool reaped = false;
  int exit_code = 0;
};

void close_handle(HANDLE& h) {
  if (h) CloseHandle(h);
  h = nullptr;
}

// A pipe whose `child_end` is inheritable and whose other end is not.
bool make_pipe(HANDLE& read_end, HANDLE& write_end, bool child_reads) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  if (!CreatePipe(&read_end, &write_end, &sa, 65536)) return false;
  SetHandleInformation(child_reads ? write_end : read_end, HANDLE_FLAG_INHERIT, 0);
  return true;
}

class Win32Processes : public Processes {
 public:
  ~Win32Processes() override {
    std::lock_guard lock(mutex_);
    for (auto& [handle, child] : children_) {
      close_handle(child.in);
      close_handle(child.out);
      close_handle(child.err);
      close_handle(child.process);
    }
  }

  int spawn(const ProcessSpec& spec) override {
    if (spec.argv.empty() || spec.argv[0].empty()) return 0;
    HANDLE in_r = nullptr, in_w = nullptr, out_r = nullptr, out_w = nullptr, err_r = nullptr, err_w = nullptr;
    const bool piped = make_pipe(in_r, in_w, true) && make_pipe(out_r, out_w, false) && make_pipe(err_r, err_w, false);
    void* process = nullptr;
    const bool started =
        piped && create_process(spec.argv, spec.working_dir, in_r, out_w, err_w,
                                spec.hidden ? CREATE_NO_WINDOW : 0, process);
    for (HANDLE* h : {&in_r, &out_w, &err_w}) close_handle(*h);
    if (!started) {
      for (HANDLE* h : {&in_w, &out_r, &err_r}) close_handle(*h);
      return 0;
    }
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    SetNamedPipeHandleState(in_w, &mode, nullptr, nullptr);

    std::lock_guard lock(mutex_);
    const int handle = ++last_handle_;
    Child& c = children_[handle];
    c.process = process;
    c.in = in_w;
    c.out = out_r;
    c.err = err_r;
    return handle;
  }

  long read(int handle, Stream stream, char* buffer, size_t size) override {
    std::lock_guard lock(mutex_);
    Child* c = find(handle);
    if (!c) return -1;
    HANDLE& pipe = stream == Stream::Output ? c->out : c->err;
    if (!pipe) return -1;
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
      close_handle(pipe);  // the child closed its end: end of stream
      return -1;
    }
    if (available == 0 || size == 0) return 0;
    DWORD got = 0;
    const DWORD want = DWORD(size < available ? size : available);
    if (!ReadFile(pipe, buffer, want, &got, nullptr)) {
      close_handle(pipe);
      return -1;
    }
    return long(got);
  }

  long write(int handle, const char* data, size_t size) override {
    std::lock_guard lock(mutex_);
    Child* c = find(handle);
    if (!c || !c->in) return -1;
    if (size == 0) return 0;
    DWORD written = 0;
    const DWORD chunk = DWORD(size < 65536 ? size : 65536);
    if (WriteFile(c->in, data, chunk, &written, nullptr)) return long(written);
    close_handle(c->in);  // the child no longer reads its input
    return -1;
  }

  void close_input(int handle) override {
    std::lock_guard lock(mutex_);
    if (Child* c = find(handle)) close_handle(c->in);
  }

  bool exited(int handle, int& exit_code) override {
    std::lock_guard lock(mutex_);
    Child* c = find(handle);
    if (!c) {
      exit_code = -1;
      return true;
    }
    if (!c->reaped) {
      if (WaitForSingleObject(c->process, 0) != WAIT_OBJECT_0) return false;
      DWORD code = 1;
      GetExitCodeProcess(c->process, &code);
      c->reaped = true;
      c->exit_code = int(code);
    }
    exit_code = c->exit_code;
    return true;
  }

  bool kill(int handle) override {
    std::lock_guard lock(mutex_);
    Child* c = find(handle);
    if (!c) return false;
    if (c->reaped) return true;
    TerminateProcess(c->process, 1);
    WaitForSingleObject(c->process, INFINITE);
    c->reaped = true;
    c->exit_code = 1;
    return true;
  }

  void release(int handle) override {
    std::lock_guard lock(mutex_);
    auto it = children_.find(handle);
    if (it == children_.end()) return;
    Child& c = it->second;
    close_handle(c.in);
    close_handle(c.out);
    close_handle(c.err);
    if (!c.reaped) {
      TerminateProcess(c.process, 1);
      WaitForSingleObject(c.process, INFINITE);
    }
    close_handle(c.process);
    children_.erase(it);
  }

 private:
  Child* find(int handle) {
    auto it = children_.find(handle);
    return it == children_.end() ? nullptr : &it->second;
  }

  std::mutex mutex_;
  std::map<int, Child> children_;
  int last_handle_ = 0;
};

}  // namespace

std::unique_ptr<Processes> make_processes() { return std::make_unique<Win32Processes>(); }

}  // namespace kivo::port::win32
