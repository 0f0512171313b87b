// The Linux build's operating-system services are the posix ones.
#include "toolkit/port/os_services.h"

#include "toolkit/port/posix/services.h"

namespace kivo::port {

std::unique_ptr<Http> make_os_http() { return make_posix_http(); }
std::unique_ptr<Registry> make_os_registry() { return make_posix_registry(); }
std::unique_ptr<Shell> make_os_shell() { return make_posix_shell(); }
std::unique_ptr<Processes> make_os_processes() { return make_posix_processes(); }
std::unique_ptr<PictureDecoder> make_os_picture_decoder() { return make_posix_picture_decoder(); }
std::unique_ptr<SystemFonts> make_os_system_fonts() { return make_posix_system_fonts(); }
std::unique_ptr<SystemInfo> make_os_system_info() { return make_posix_system_info(); }
std::unique_ptr<Files> make_os_files() { return make_posix_files(); }
std::unique_ptr<TextCodecs> make_os_text_codecs() { return make_posix_text_codecs(); }
std::unique_ptr<SessionBus> make_os_session_bus() { return make_posix_session_bus(); }

}  // namespace kivo::port
