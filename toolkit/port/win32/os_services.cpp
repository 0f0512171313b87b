// The Windows build's operating-system services are the win32 ones.
#include "toolkit/port/os_services.h"

#include "toolkit/port/win32/services.h"

namespace kivo::port {

std::unique_ptr<Http> make_os_http() { return win32::make_http(); }
std::unique_ptr<Registry> make_os_registry() { return win32::make_registry(); }
std::unique_ptr<Shell> make_os_shell() { return win32::make_shell(); }
std::unique_ptr<Processes> make_os_processes() { return win32::make_processes(); }
std::unique_ptr<PictureDecoder> make_os_picture_decoder() { return win32::make_picture_decoder(); }
std::unique_ptr<SystemFonts> make_os_system_fonts() { return win32::make_system_fonts(); }
std::unique_ptr<SystemInfo> make_os_system_info() { return win32::make_system_info(); }
std::unique_ptr<Files> make_os_files() { return win32::make_files(); }
std::unique_ptr<TextCodecs> make_os_text_codecs() { return win32::make_text_codecs(); }
// Windows has no session message bus.
std::unique_ptr<SessionBus> make_os_session_bus() { return std::make_unique<NoSessionBus>(); }

}  // namespace kivo::port
