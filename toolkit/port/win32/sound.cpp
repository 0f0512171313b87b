// Stops a sound the process plays (PlaySound with no sound).
#include <windows.h>
#include <mmsystem.h>

#include "toolkit/port/win32/backend_services.h"

namespace kivo::port::win32 {
namespace {

class Win32Sound : public Sound {
 public:
  void stop_all() override { PlaySoundW(nullptr, nullptr, 0); }
};

}  // namespace

std::unique_ptr<Sound> make_sound() { return std::make_unique<Win32Sound>(); }

}  // namespace kivo::port::win32
