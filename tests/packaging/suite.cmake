# The Debian package: built with CPack from this build tree, unpacked into a
# scratch root, its contents, its Depends and its metadata checked.
if(TARGET zestwick-companion)
  add_test(NAME packaging_deb
           COMMAND "${CMAKE_CURRENT_LIST_DIR}/check_package.sh" "${PROJECT_BINARY_DIR}")
  set_tests_properties(packaging_deb PROPERTIES LABELS packaging TIMEOUT 600)
endif()
