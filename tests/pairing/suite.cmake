# The pairing tests. The folder's test_*.cpp files already form test_pairing;
# this adds what they need (cpp-httplib fakes, the guild stand-in, a browser
# stand-in) and one more program:
#   test_pairing_keyring  (keyring_*.cpp): write the one credential entry of the
#                         session's Secret Service, so CTest runs them one at a time.
pkg_check_modules(pairing_httplib REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(pairing_curl REQUIRED IMPORTED_TARGET libcurl)

add_executable(zw-test-browser "${CMAKE_CURRENT_LIST_DIR}/redirect_browser.cpp")
target_link_libraries(zw-test-browser PRIVATE PkgConfig::pairing_curl)
zestwick_warnings(zw-test-browser)

function(zw_pairing_program target)
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/pairing_support.cpp")
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
  target_link_libraries(${target} PRIVATE PkgConfig::pairing_httplib)
  target_compile_definitions(${target} PRIVATE ZW_TEST_BROWSER="$<TARGET_FILE:zw-test-browser>")
  add_dependencies(${target} zw-test-browser guild-devserver zestwick-cli)
endfunction()

if(TARGET test_pairing)
  zw_pairing_program(test_pairing)
endif()

foreach(kind IN ITEMS keyring)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/${kind}_*.cpp")
  if(NOT sources)
    continue()
  endif()
  add_executable(test_pairing_${kind} ${sources})
  target_link_libraries(test_pairing_${kind} PRIVATE zestwick_test_support GTest::gtest_main)
  zestwick_warnings(test_pairing_${kind})
  zw_pairing_program(test_pairing_${kind})
endforeach()

if(TARGET test_pairing_keyring)
  gtest_discover_tests(test_pairing_keyring DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 RESOURCE_LOCK secret_service)
endif()
