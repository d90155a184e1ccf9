# The notification service stand-in, and the notification tests that use it
# (each on a session bus of its own, so they can run side by side).
pkg_check_modules(standin_gio REQUIRED IMPORTED_TARGET gio-2.0)
add_executable(notification-standin "${CMAKE_CURRENT_LIST_DIR}/notification_standin.cpp")
target_link_libraries(notification-standin PRIVATE PkgConfig::standin_gio nlohmann_json::nlohmann_json)
zestwick_warnings(notification-standin)
add_dependencies(test_notify notification-standin)
target_compile_definitions(test_notify PRIVATE ZW_NOTIFICATION_STANDIN="$<TARGET_FILE:notification-standin>")
