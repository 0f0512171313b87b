# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the "posix"
# thread model, so std::thread and std::mutex work), for example:
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake
# Programs are linked statically (no MinGW DLLs to ship) and run under Wine
# through CMAKE_CROSSCOMPILING_EMULATOR (tools/with-wine sets up the prefix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KIVO_MINGW_PREFIX x86_64-w64-mingw32)

find_program(CMAKE_C_COMPILER ${KIVO_MINGW_PREFIX}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${KIVO_MINGW_PREFIX}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${KIVO_MINGW_PREFIX}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${KIVO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Unicode entry points of the Windows API (CreateWindowW, ...), Windows 7 and
# later, no min/max macros from windows.h, the C99 printf family (%zu, %lld)
# and the thread-safe localtime_r of the MinGW runtime.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601
  __USE_MINGW_ANSI_STDIO=1 _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
# GCC for MinGW checks format(printf) attributes against the Microsoft
# runtime's printf, which lacks %zu; the C99 printf above has it. The Linux
# builds check every format, so the Windows build does not repeat it.
add_compile_options(-Wno-format)

find_program(KIVO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KIVO_WINE)
  # Through tools/wine-run: a console host Wine leaves behind must not hold
  # ctest's output pipe open.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run ${KIVO_WINE})
endif()
