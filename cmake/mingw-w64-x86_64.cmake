# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads, so
# std::thread and std::jthread work). Programs run under wine64 when CMake or
# CTest needs to start them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZESTWICK_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ZESTWICK_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZESTWICK_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${ZESTWICK_MINGW_HOST}-windres)
set(CMAKE_ASM_COMPILER ${ZESTWICK_MINGW_HOST}-gcc-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${ZESTWICK_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No MinGW runtime DLL to ship beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
