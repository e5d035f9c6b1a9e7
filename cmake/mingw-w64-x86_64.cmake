# Cross-compiles for 64-bit Windows with Debian's mingw-w64, posix thread model (its
# win32-threads compilers have no std::mutex, which GoogleTest needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RLWT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${RLWT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_C_COMPILER ${RLWT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_RC_COMPILER ${RLWT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RLWT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -O2 as on Linux: at -O3 GCC 12 warns falsely (-Wrestrict) inside std::string's append.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags for Release builds")

# One executable that needs no DLL beyond Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Cross-built tests and programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
