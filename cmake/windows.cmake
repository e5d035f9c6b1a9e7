# The Windows edition's tests, benchmark floor and installation; ui/win32 draws the window,
# app/win32 is the entry.
if(RLWT_BUILD_TESTS)
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/win32 ${CMAKE_BINARY_DIR}/tests)
endif()

# The Windows edition's floor program for tools/bench.
if(RLWT_BUILD_BENCH)
  add_subdirectory(${CMAKE_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
endif()

# Installed into one folder that its user can write: the settings live beside the program.
install(TARGETS reelwright DESTINATION .)
