# The page tests: every tests/ui/<area>/*.test.mjs runs as its own CTest test
# under Node's test runner, driving Debian's Chromium through playwright-core
# (installed into tests/ui/node_modules by scripts/install-deps).
find_program(ZW_NODE node REQUIRED)
file(GLOB page_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*/*.test.mjs")
foreach(test_file IN LISTS page_tests)
  get_filename_component(area "${test_file}" DIRECTORY)
  get_filename_component(area "${area}" NAME)
  if(area STREQUAL "support" OR area STREQUAL "node_modules")
    continue()
  endif()
  get_filename_component(name "${test_file}" NAME)
  string(REPLACE ".test.mjs" "" name "${name}")
  string(REPLACE "-" "_" name "${name}")
  add_test(NAME ui_${area}_${name}
           COMMAND "${ZW_NODE}" --test --test-reporter=spec "${test_file}"
           WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}")
  set_tests_properties(ui_${area}_${name} PROPERTIES LABELS page TIMEOUT 600)
endforeach()
