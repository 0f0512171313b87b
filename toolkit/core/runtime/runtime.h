// Area runtime: process entry, argument vector, event queue, loops, 10 ms tick, timers, waits, exit hooks, the session bus served from the idle wait.
// May call environment, font and services (kvinit sets them up) and port.
//
// The runtime frame of every kivo program: process entry, argument vector,
// event queue, message pumping, the 10 ms tick with its timer table, timed
// waits and exit hooks.
//
// Everything here runs on the thread that entered the program. No thread
// of its own counts the ticks: the entry thread reads them from the port
// clock whenever it looks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/runtime/kvtypes.h"

// ---- Entry and lifetime ----------------------------------------------------

// The application's main function; every program defines it.
void kvmain();

// Process entry (called by main): builds the argument vector, runs kvinit,
// kvmain, kvmainloop when windows are still open, then kvcleanup(0).
int kventry(int argc, char** argv, void (*application_main)());

// Builds the argument vector from a command-line text and initialises the
// toolkit (the form of entry that receives one text, as from a launcher).
int kventry_commandline(const char* command_line, void (*application_main)());

// Limits of the argument vector: slot 0 is the (empty) program slot, then at
// most kvargs_max_arguments arguments, then a null. Further arguments are
// dropped and a longer argument is cut to kvargs_max_length characters.
constexpr int kvargs_max_slots = 500;
constexpr int kvargs_max_arguments = kvargs_max_slots - 2;
constexpr int kvargs_max_length = 2047;

void kvinit(int argc, char** argv);
[[noreturn]] void kvexit(int code);
void kvcleanup(int code);
void kvquit();
bool kvatexit(void (*function)());
const char* kvgetprogdir();

// The argument vector given to kvinit: kvargc() slots, then a null.
int kvargc();
char** kvargv();

// Splits a command-line text into arguments: blanks separate, double quotes
// group (and are removed). Appends at most `max_arguments` arguments, each cut
// to kvargs_max_length characters. Returns the number appended. The texts
// belong to the toolkit and stay valid for the life of the process.
int kvsplit_commandline(const char* text, char** out, int max_arguments);
// The same split into owned texts (for command lines split at run time).
std::vector<std::string> kvsplit_commandline_words(const char* text,
                                                   int max_arguments = kvargs_max_arguments);

// ---- Command-line options --------------------------------------------------

int kvopt_sign(const char* name);
bool kvopt_is_set(const char* name);
bool kvopt_value(const char* name, std::string& value);

// ---- Event queue and loops -------------------------------------------------

constexpr int kvevent_queue_size = 64;

void kvpostevent(int code);
int kvgetevent();
int kvpollevent();
int kvwaitfor(int count, ...);
int kvwaitfor_list(int count, const int* codes);
void kvmainloop();
void kvpump();
void kvidle();
// Sleeps until the next timer is due or a window-system event waits, without
// dispatching anything (entry thread; the wait of a dialog's own loop).
void kvidle_wait();
// Any thread: ends the entry thread's idle wait and gives its event loop a
// turn (kvgetevent returns kvwake_code once for any number of calls before).
void kvwake();
constexpr int kvwake_code = 2030;
void kvyield();
int kvnewid();

// Number of codes waiting in the queue.
int kvqueued();
// True while the queue has room for timer codes (no more than 32 queued).
bool kvqueue_has_room();

// ---- Runtime flags ---------------------------------------------------------

bool kvrunning();
bool kvevents_fetched();
bool kvmodal_wait();
// Marks or clears a modal wait of a dialog that runs its own loop (a menu,
// a drop-down list): timer codes are not queued meanwhile, as during
// kvwaitfor. Returns the previous mark.
bool kvmodal_wait_mark(bool on);
bool kvdisplay_live();
int kvexitcode();
// Open top-level windows, kept by the window classes as they open and close.
void kvwindows_opened();
void kvwindows_closed();
int kvwindows_open();

// Hook the window framework installs: broadcasts the first-time redraw to
// every host that asked for it. Called once, when the display becomes live.
void kvset_firstredraw_hook(void (*hook)());
// Hook that polls child processes (installed by the process service); it
// returns true while children run, which keeps the idle wait short.
void kvset_childpoll_hook(bool (*hook)());
// Hook that serves the session bus (installed by kvsession_bus): it runs
// before every wait and after it, beside the child poll.
void kvset_bus_hook(void (*hook)());

// The desktop's session message bus (port SessionBus, include
// toolkit/port/session_bus.h), served from the entry thread's idle wait:
// the first call installs the bus hook, which dispatches what arrived
// before and after every wait and hands the connection's descriptor to the
// display's wait. Entry thread only.
namespace kivo::port {
class SessionBus;
}
kivo::port::SessionBus& kvsession_bus();
// Hook that closes and deletes the temporary files (installed by the
// temporary-file service); the exit sequence runs it after the exit hooks.
void kvset_tempfiles_hook(void (*hook)());
// Hook that shows the about text (installed by the message boxes); without
// one the text goes to standard output.
void kvset_about_hook(void (*hook)(const char* text));
// The about text shown after five F12 presses.
std::string kvabout_text();

// ---- Time and waiting ------------------------------------------------------

void kvsleep(int64_t microseconds);
void kvwait(double seconds);
void kvwait_ms(int milliseconds);

// ---- Timers ------------------------------------------------------------------

constexpr int kvtimer_table_size = 100;
constexpr int kvtimer_message = 2029;

// Registers or re-arms the entry for (object, key); returns its index or -1.
// A zero or negative interval is treated as 1 ms.
int kvtimer_add(kvcallback callback, intptr_t object, int interval, intptr_t key);
void kvtimer_remove(intptr_t object, intptr_t key);
void kvtimer_change(int interval, intptr_t object, intptr_t key);
// True while the table holds an entry for (object, key).
bool kvtimer_active(intptr_t object, intptr_t key);

// Starts the periodic tick: function(1) is called once per tick on the
// entry thread, rate ticks per second.
void kvtick_start(void (*function)(int), int rate);
// Coarse mode (a 50 ms window-system timer drives the tick) is in use.
bool kvtick_coarse();
// Ticks due by the clock and not delivered yet (entry thread).
unsigned kvtick_pending();

class kvTimer {
 public:
  kvTimer();
  explicit kvTimer(int interval);
  ~kvTimer();
  kvTimer(const kvTimer&) = delete;
  kvTimer& operator=(const kvTimer&) = delete;

  // Starts or re-arms the timer; stop() takes it out of the table (a timer
  // that is not needed costs no wake-ups).
  void start(int interval);
  void stop();
  bool running() const;
  int interval = 0;
  int code = 0;
};

namespace kivo::core {
// True on the thread that entered the program (services that keep the
// program responsive while they wait ask this).
bool on_entry_thread();
}  // namespace kivo::core

// For tests: puts the runtime back into the state of a fresh process, so
// that tests run in one process do not see each other's queue or timers.
void kvruntime_reset();
