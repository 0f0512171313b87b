// The Windows operating-system services: everything that does not depend on
// the window system (clock, downloads, registry, processes, pictures, fonts,
// ...). os_services.cpp hands them to the backends.
#pragma once

#include <memory>

#include "toolkit/port/os_services.h"

namespace kivo::port::win32 {

std::unique_ptr<Http> make_http();
std::unique_ptr<Registry> make_registry();
std::unique_ptr<Shell> make_shell();
std::unique_ptr<Processes> make_processes();
std::unique_ptr<PictureDecoder> make_picture_decoder();
std::unique_ptr<SystemFonts> make_system_fonts();
std::unique_ptr<SystemInfo> make_system_info();
std::unique_ptr<Files> make_files();
std::unique_ptr<TextCodecs> make_text_codecs();

}  // namespace kivo::port::win32
