# The map tests talk to a small stand-in of the map endpoint and of picture
# hosts (map_service.cpp, cpp-httplib).
pkg_check_modules(maps_httplib REQUIRED IMPORTED_TARGET cpp-httplib)
if(TARGET test_maps)
  target_sources(test_maps PRIVATE "${CMAKE_CURRENT_LIST_DIR}/map_service.cpp")
  target_link_libraries(test_maps PRIVATE PkgConfig::maps_httplib)
endif()
