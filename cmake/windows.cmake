# The Windows edition's tests, benchmark floor and installation; ui/win32 draws the window,
# app/win32 is the entry, with its icon, version information and manifest
# (app/win32/reelwright.rc; the resource compiler finds the icon and the manifest beside it).
enable_language(RC)
target_sources(reelwright PRIVATE ${CMAKE_SOURCE_DIR}/app/win32/reelwright.rc)
target_include_directories(reelwright PRIVATE ${CMAKE_SOURCE_DIR}/app/win32)

if(RLWT_BUILD_TESTS)
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/win32 ${CMAKE_BINARY_DIR}/tests)
endif()

# The Windows edition's floor program for tools/bench.
if(RLWT_BUILD_BENCH)
  add_subdirectory(${CMAKE_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
endif()

include(${CMAKE_SOURCE_DIR}/cmake/packaging.cmake)
