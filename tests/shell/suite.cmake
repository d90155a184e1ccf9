# The desktop program end to end: the real zestwick-companion in a real window
# under the display that scripts/session starts (Xvfb, with a private D-Bus
# session bus). The cases share that display, so they run one at a time.
if(TARGET zestwick-companion)
  pkg_check_modules(shell_e2e_x11 REQUIRED IMPORTED_TARGET x11)
  # A desktop's StatusNotifier watcher, for the program's tray-host cases.
  pkg_check_modules(shell_e2e_gio REQUIRED IMPORTED_TARGET gio-unix-2.0)
  add_executable(tray-watcher-standin "${CMAKE_CURRENT_LIST_DIR}/tray_watcher_standin.cpp")
  target_link_libraries(tray-watcher-standin PRIVATE PkgConfig::shell_e2e_gio)
  zestwick_warnings(tray-watcher-standin)

  add_executable(shell_e2e "${CMAKE_CURRENT_LIST_DIR}/e2e_companion.cpp")
  target_link_libraries(shell_e2e PRIVATE zestwick_test_support GTest::gtest_main PkgConfig::shell_e2e_x11)
  target_compile_definitions(shell_e2e PRIVATE ZW_COMPANION_PATH="$<TARGET_FILE:zestwick-companion>"
                             ZW_TRAY_WATCHER_PATH="$<TARGET_FILE:tray-watcher-standin>"
                             ZW_TEST_BROWSER="$<TARGET_FILE:zw-test-browser>")
  add_dependencies(shell_e2e zestwick-companion tray-watcher-standin zw-test-browser zestwick-cli
                   notification-standin)
  target_compile_definitions(shell_e2e PRIVATE ZW_NOTIFICATION_STANDIN="$<TARGET_FILE:notification-standin>")

  # A newer build of the same program for the end-to-end self-update: the
  # program's own objects with a higher version linked in.
  math(EXPR next_patch "${PROJECT_VERSION_PATCH} + 1")
  set(next_version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${next_patch}")
  get_target_property(companion_sources zestwick-companion SOURCES)
  list(TRANSFORM companion_sources PREPEND "${PROJECT_SOURCE_DIR}/src/" REGEX "^[^/]")
  add_executable(zestwick-companion-next "${CMAKE_CURRENT_LIST_DIR}/next_version.cpp" ${companion_sources})
  target_compile_definitions(zestwick-companion-next PRIVATE ZW_NEXT_VERSION="${next_version}")
  pkg_check_modules(desktop_shell REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1 ayatana-appindicator3-0.1 x11)
  get_target_property(companion_libraries zestwick-companion LINK_LIBRARIES)
  target_link_libraries(zestwick-companion-next PRIVATE ${companion_libraries})
  zestwick_warnings(zestwick-companion-next)
  add_dependencies(shell_e2e zestwick-companion-next guild-devserver)
  target_compile_definitions(shell_e2e PRIVATE
    ZW_COMPANION_NEXT_PATH="$<TARGET_FILE:zestwick-companion-next>" ZW_NEXT_VERSION="${next_version}")
  zestwick_warnings(shell_e2e)
  gtest_discover_tests(shell_e2e DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 180 RESOURCE_LOCK desktop_display)
endif()
