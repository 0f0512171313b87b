// Factories of the win32 backend's window-system services, one file each;
// backend.cpp puts them together. Main thread (Monitors: see monitors.h).
#pragma once

#include <memory>

#include "toolkit/port/clipboard.h"
#include "toolkit/port/clock.h"
#include "toolkit/port/cursors.h"
#include "toolkit/port/desktop.h"
#include "toolkit/port/dialogs.h"
#include "toolkit/port/monitors.h"
#include "toolkit/port/sound.h"
#include "toolkit/port/surfaces.h"
#include "toolkit/port/synthetic_input.h"
#include "toolkit/port/tray.h"
#include "toolkit/port/win32/windows.h"

namespace kivo::port::win32 {

std::unique_ptr<Surfaces> make_surfaces();
// Monitor times are given on `clock`'s scale.
std::unique_ptr<Monitors> make_monitors(Clock& clock);
std::unique_ptr<Desktop> make_desktop();
std::unique_ptr<Tray> make_tray();
std::unique_ptr<Clipboard> make_clipboard();
std::unique_ptr<Cursors> make_cursors(Win32Windows& windows);
std::unique_ptr<SyntheticInput> make_synthetic_input();
std::unique_ptr<Dialogs> make_dialogs();
std::unique_ptr<Sound> make_sound();

}  // namespace kivo::port::win32
