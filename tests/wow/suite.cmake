# Slow tests of the SavedVariables reader at its real limits, labelled `long`
# (select with `ctest -L long`, leave out with `ctest -LE long`).
add_executable(test_wow_long "${CMAKE_CURRENT_LIST_DIR}/long_saved_variables.cpp")
target_link_libraries(test_wow_long PRIVATE zestwick_test_support GTest::gtest_main)
zestwick_warnings(test_wow_long)
gtest_discover_tests(test_wow_long DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS long TIMEOUT 600)
