# The Debian package: built with CPack from this build tree, unpacked into a
# scratch root, its contents, its Depends and its metadata checked, and its
# programs run from there.
if(TARGET zestwick-companion)
  add_test(NAME packaging_deb
           COMMAND "${CMAKE_CURRENT_LIST_DIR}/check_package.sh" "${PROJECT_BINARY_DIR}")
  # The unpacked zestwick-cli signs in against the stand-in and keeps its sign-in
  # in the session's Secret Service.
  set_tests_properties(packaging_deb PROPERTIES LABELS packaging TIMEOUT 600 RESOURCE_LOCK secret_service
    ENVIRONMENT "ZW_DEVSERVER=$<TARGET_FILE:guild-devserver>;ZW_TEST_BROWSER=$<TARGET_FILE:zw-test-browser>")
endif()
