# The map tests talk to a small stand-in of the map endpoint and of picture
# hosts (map_service.cpp, cpp-httplib).
pkg_check_modules(maps_httplib REQUIRED IMPORTED_TARGET cpp-httplib)
if(TARGET test_maps)
  target_sources(test_maps PRIVATE "${CMAKE_CURRENT_LIST_DIR}/map_service.cpp")
  target_link_libraries(test_maps PRIVATE PkgConfig::maps_httplib)
endif()

# Compares two map textures within the tolerance the Windows build's renderer
# is held to against the Linux one (tests/windows/cli_matches_linux.sh).
add_executable(zw-test-texture-diff "${CMAKE_CURRENT_LIST_DIR}/texture_diff.cpp")
zestwick_warnings(zw-test-texture-diff)
add_executable(zw-test-renamed-font "${CMAKE_CURRENT_LIST_DIR}/renamed_font_tool.cpp")
target_include_directories(zw-test-renamed-font PRIVATE "${CMAKE_CURRENT_LIST_DIR}/..")
zestwick_warnings(zw-test-renamed-font)
