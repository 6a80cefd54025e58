# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (package
# g++-mingw-w64-x86-64) and runs the resulting programs under Wine, so that ctest can
# run Windows tests on Linux. Use with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIJO x86_64-w64-mingw32)
# The -posix variant: std::thread and std::mutex need its threading model.
set(CMAKE_C_COMPILER ${MINGW_PREFIJO}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIJO}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_PREFIJO}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIJO})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: a fresh Wine prefix (like a user's PC) has no libstdc++ or winpthread DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(WINE_PROGRAMA wine)
if(WINE_PROGRAMA)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAMA})
endif()
