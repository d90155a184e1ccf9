# Page tests: every tests/ui/<area>/*.test.mjs runs with Node's test runner,
# driving Debian's chromium through playwright-core (tests/ui/node_modules,
# installed by scripts/install-deps). Screenshots go to the build folder.
find_program(ZW_NODE node)
if(ZW_NODE AND EXISTS "${CMAKE_CURRENT_LIST_DIR}/node_modules/playwright-core")
  file(GLOB page_test_areas LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*")
  foreach(area_dir IN LISTS page_test_areas)
    file(GLOB area_tests CONFIGURE_DEPENDS "${area_dir}/*.test.mjs")
    if(NOT IS_DIRECTORY "${area_dir}" OR NOT area_tests)
      continue()
    endif()
    get_filename_component(area "${area_dir}" NAME)
    add_test(NAME page_${area} COMMAND "${ZW_NODE}" --test ${area_tests}
             WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}")
    set_tests_properties(page_${area} PROPERTIES TIMEOUT 900
                         ENVIRONMENT "ZW_SHOT_DIR=${PROJECT_BINARY_DIR}/page-shots")
  endforeach()
else()
  message(WARNING "page tests left out: node or tests/ui/node_modules is missing (run scripts/install-deps)")
endif()
