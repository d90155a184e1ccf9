# The desktop program end to end: the real zestwick-companion in a real window
# under the display that scripts/session starts (Xvfb, with a private D-Bus
# session bus). The cases share that display, so they run one at a time.
if(TARGET zestwick-companion)
  pkg_check_modules(shell_e2e_x11 REQUIRED IMPORTED_TARGET x11)
  add_executable(shell_e2e "${CMAKE_CURRENT_LIST_DIR}/e2e_companion.cpp")
  target_link_libraries(shell_e2e PRIVATE zestwick_test_support GTest::gtest_main PkgConfig::shell_e2e_x11)
  target_compile_definitions(shell_e2e PRIVATE ZW_COMPANION_PATH="$<TARGET_FILE:zestwick-companion>")
  add_dependencies(shell_e2e zestwick-companion)
  zestwick_warnings(shell_e2e)
  gtest_discover_tests(shell_e2e DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 RESOURCE_LOCK desktop_display)
endif()
