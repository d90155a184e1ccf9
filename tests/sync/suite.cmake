# Sync runs that refresh the access token write the one credential entry of
# the session's Secret Service (keyring_*.cpp): their own program, run one at
# a time with the other tests of that entry.
file(GLOB sync_keyring_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/keyring_*.cpp")
if(sync_keyring_sources)
  add_executable(test_sync_keyring ${sync_keyring_sources})
  target_link_libraries(test_sync_keyring PRIVATE zestwick_test_support GTest::gtest_main)
  add_dependencies(test_sync_keyring guild-devserver)
  zestwick_warnings(test_sync_keyring)
  gtest_discover_tests(test_sync_keyring DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 RESOURCE_LOCK secret_service)
endif()
