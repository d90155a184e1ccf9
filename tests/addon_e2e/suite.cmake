# End to end between the game and the companion: a first login and a raid
# night in the addon's stand-in game client (Lua 5.1) write SavedVariables
# files the way the game does, and the companion's own reader and collection
# read them back; and a round trip from a sync's data.lua through the game
# back to the next sync. Added once the core
# library defines the reader.
file(GLOB addon_e2e_wow_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/wow/*.cpp")
set(addon_e2e_reader_found FALSE)
foreach(source IN LISTS addon_e2e_wow_sources)
  file(STRINGS "${source}" definition REGEX "read_saved_variables\\(const [^)]*path[^)]*\\) *{")
  if(definition)
    set(addon_e2e_reader_found TRUE)
  endif()
endforeach()

if(addon_e2e_reader_found)
  find_program(ZW_LUA51 lua5.1 REQUIRED)
  add_executable(test_addon_e2e "${CMAKE_CURRENT_LIST_DIR}/first_login_reader.cpp"
                                "${CMAKE_CURRENT_LIST_DIR}/raid_night_reader.cpp"
                                "${CMAKE_CURRENT_LIST_DIR}/assignments_roundtrip.cpp")
  if(TARGET guild-devserver)
    add_dependencies(test_addon_e2e guild-devserver)  # the round trip syncs against it
  endif()
  target_link_libraries(test_addon_e2e PRIVATE zestwick_test_support GTest::gtest_main)
  target_compile_definitions(test_addon_e2e PRIVATE ZW_LUA51="${ZW_LUA51}")
  zestwick_warnings(test_addon_e2e)
  gtest_discover_tests(test_addon_e2e DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 LABELS addon)
endif()
