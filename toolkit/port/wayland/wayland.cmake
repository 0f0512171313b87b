# The wayland backend: libraries, and the protocol code wayland-scanner
# generates at build time. The stable and staging protocols come from the
# system's wayland-protocols; the two wlroots protocols are described in
# port/wayland/protocols/. Without any of them the backend is left out.
pkg_check_modules(KIVO_WAYLAND IMPORTED_TARGET wayland-client wayland-cursor xkbcommon)
pkg_get_variable(KIVO_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
find_program(KIVO_WAYLAND_SCANNER wayland-scanner)
set(KIVO_WAYLAND_FOUND OFF CACHE INTERNAL "the wayland backend is compiled")
if(KIVO_WAYLAND_LIBRARIES AND KIVO_WAYLAND_PROTOCOLS AND KIVO_WAYLAND_SCANNER)
  set(KIVO_WAYLAND_FOUND ON CACHE INTERNAL "the wayland backend is compiled")
else()
  message(STATUS "wayland backend left out: libwayland-client, libwayland-cursor, libxkbcommon, "
    "wayland-protocols or wayland-scanner missing")
  return()
endif()

set(wl_xml
  ${KIVO_WAYLAND_PROTOCOLS}/stable/xdg-shell/xdg-shell.xml
  ${KIVO_WAYLAND_PROTOCOLS}/stable/viewporter/viewporter.xml
  ${KIVO_WAYLAND_PROTOCOLS}/stable/presentation-time/presentation-time.xml
  ${KIVO_WAYLAND_PROTOCOLS}/unstable/xdg-output/xdg-output-unstable-v1.xml
  ${KIVO_WAYLAND_PROTOCOLS}/unstable/xdg-decoration/xdg-decoration-unstable-v1.xml
  ${CMAKE_CURRENT_SOURCE_DIR}/port/wayland/protocols/wlr-layer-shell-unstable-v1.xml
  ${CMAKE_CURRENT_SOURCE_DIR}/port/wayland/protocols/wlr-virtual-pointer-unstable-v1.xml)
set(wl_out ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${wl_out})
set(wl_generated)
foreach(xml ${wl_xml})
  get_filename_component(base ${xml} NAME_WE)
  add_custom_command(OUTPUT ${wl_out}/${base}.h ${wl_out}/${base}.c
    COMMAND ${KIVO_WAYLAND_SCANNER} client-header ${xml} ${wl_out}/${base}.h
    COMMAND ${KIVO_WAYLAND_SCANNER} private-code ${xml} ${wl_out}/${base}.c
    DEPENDS ${xml} VERBATIM)
  list(APPEND wl_generated ${wl_out}/${base}.h ${wl_out}/${base}.c)
endforeach()
# The generated code is C without our warning flags: its own library.
add_library(kivo_wayland_protocols STATIC ${wl_generated})
target_include_directories(kivo_wayland_protocols PUBLIC ${wl_out})
target_link_libraries(kivo_wayland_protocols PUBLIC PkgConfig::KIVO_WAYLAND)

file(GLOB KIVO_WAYLAND_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/port/wayland/*.cpp)
list(APPEND KIVO_SOURCES ${KIVO_WAYLAND_SOURCES})

function(kivo_wayland_link target)
  target_link_libraries(${target} PUBLIC kivo_wayland_protocols PkgConfig::KIVO_WAYLAND)
endfunction()
