# The page tests: every tests/ui/<area>/*.test.mjs runs as its own CTest test
# under Node's test runner, driving Debian's Chromium through playwright-core
# (installed into tests/ui/node_modules by scripts/install-deps).
find_program(ZW_NODE node REQUIRED)
file(GLOB page_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*/*.test.mjs")
foreach(test_file IN LISTS page_tests)
  get_filename_component(area "${test_file}" DIRECTORY)
  get_filename_component(area "${area}" NAME)
  if(area STREQUAL "support" OR area STREQUAL "node_modules" OR area STREQUAL "e2e")
    continue()
  endif()
  get_filename_component(name "${test_file}" NAME)
  string(REPLACE ".test.mjs" "" name "${name}")
  string(REPLACE "-" "_" name "${name}")
  add_test(NAME ui_${area}_${name}
           COMMAND "${ZW_NODE}" --test --test-reporter=spec "${test_file}"
           WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}")
  set_tests_properties(ui_${area}_${name} PROPERTIES LABELS page TIMEOUT 900
                       ENVIRONMENT "ZW_SHOT_DIR=${PROJECT_BINARY_DIR}/page-shots")
endforeach()

# The page of the real program, end to end, on the shared display.
if(TARGET zestwick-companion AND TARGET guild-devserver AND TARGET zw-test-browser)
  add_test(NAME ui_e2e_companion
           COMMAND "${ZW_NODE}" --test --test-reporter=spec "${CMAKE_CURRENT_LIST_DIR}/e2e/companion.test.mjs"
           WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}")
  set_tests_properties(ui_e2e_companion PROPERTIES
    LABELS "page;e2e" TIMEOUT 300 RESOURCE_LOCK "desktop_display;secret_service"
    ENVIRONMENT "ZW_COMPANION=$<TARGET_FILE:zestwick-companion>;ZW_DEVSERVER=$<TARGET_FILE:guild-devserver>;ZW_TEST_BROWSER=$<TARGET_FILE:zw-test-browser>;ZW_BUILD_DIR=${PROJECT_BINARY_DIR}")
endif()
