# The Windows edition: ui/win32 draws the window, app/win32/main.cpp is the entry.
file(GLOB RLWT_WIN32_UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/win32/*.cpp)
add_library(rlwt_win32_ui STATIC ${RLWT_WIN32_UI_SOURCES})
target_link_libraries(rlwt_win32_ui PUBLIC rlwt_logic)

add_executable(reelwright WIN32 ${CMAKE_SOURCE_DIR}/app/win32/main.cpp)
target_link_libraries(reelwright PRIVATE rlwt_win32_ui)

# Its icon, version information and manifest (app/win32/reelwright.rc); the resource
# compiler finds the icon and the manifest beside it.
enable_language(RC)
target_sources(reelwright PRIVATE ${CMAKE_SOURCE_DIR}/app/win32/reelwright.rc)
target_include_directories(reelwright PRIVATE ${CMAKE_SOURCE_DIR}/app/win32)

if(RLWT_BUILD_TESTS)
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/win32 ${CMAKE_BINARY_DIR}/tests)
endif()

include(${CMAKE_SOURCE_DIR}/cmake/packaging.cmake)
