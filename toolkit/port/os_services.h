// The operating-system services of the platform the build is for (posix on
// Linux, win32 on Windows): everything that does not depend on the window
// system. Backends take them through CommonBackend::fill_defaults().
#pragma once

#include <memory>

#include "toolkit/port/clock.h"
#include "toolkit/port/files.h"
#include "toolkit/port/http.h"
#include "toolkit/port/picture_decoder.h"
#include "toolkit/port/processes.h"
#include "toolkit/port/registry.h"
#include "toolkit/port/session_bus.h"
#include "toolkit/port/shell.h"
#include "toolkit/port/system_fonts.h"
#include "toolkit/port/system_info.h"
#include "toolkit/port/text_codecs.h"

namespace kivo::port {

std::unique_ptr<Clock> make_os_clock();
std::unique_ptr<Http> make_os_http();
std::unique_ptr<Registry> make_os_registry();
std::unique_ptr<Shell> make_os_shell();
std::unique_ptr<Processes> make_os_processes();
std::unique_ptr<PictureDecoder> make_os_picture_decoder();
std::unique_ptr<SystemFonts> make_os_system_fonts();
std::unique_ptr<SystemInfo> make_os_system_info();
std::unique_ptr<Files> make_os_files();
std::unique_ptr<TextCodecs> make_os_text_codecs();
std::unique_ptr<SessionBus> make_os_session_bus();

}  // namespace kivo::port
