# zestwick-cli watch against the guild stand-in. The tests write the one
# credential entry of the session's Secret Service, so they share the
# secret_service lock with the other keyring tests and run one at a time.
add_executable(test_watch_keyring "${CMAKE_CURRENT_LIST_DIR}/keyring_watch.cpp")
target_link_libraries(test_watch_keyring PRIVATE zestwick_test_support GTest::gtest_main)
add_dependencies(test_watch_keyring guild-devserver zestwick-cli)
zestwick_warnings(test_watch_keyring)
gtest_discover_tests(test_watch_keyring DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 180 RESOURCE_LOCK secret_service)
# The notification tests use the stand-in service on the session's own bus.
add_dependencies(test_watch_keyring notification-standin)
target_compile_definitions(test_watch_keyring PRIVATE ZW_NOTIFICATION_STANDIN="$<TARGET_FILE:notification-standin>")
