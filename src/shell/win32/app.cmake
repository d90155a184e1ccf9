# zestwick-companion.exe: the Windows desktop program (GUI subsystem, the page
# in the WebView2 runtime or over loopback to a browser window, the tray). Included from src/CMakeLists.txt
# in Windows builds; main.cpp is its entry.
enable_language(RC)
find_program(ZW_RSVG_CONVERT rsvg-convert REQUIRED)

# The program's icons: its artwork (SVG) rendered to PNG at build time and
# gathered into .ico files for the resource compiler.
set(icon_art "${CMAKE_CURRENT_SOURCE_DIR}/app/icon")
set(icon_out "${CMAKE_CURRENT_BINARY_DIR}/win32-icons")
function(zestwick_windows_icon svg ico)
  set(pngs "")
  foreach(size IN LISTS ARGN)
    list(APPEND pngs "${icon_out}/${ico}-${size}.png")
  endforeach()
  set(commands "")
  foreach(size IN LISTS ARGN)
    list(APPEND commands COMMAND "${ZW_RSVG_CONVERT}" -w ${size} -h ${size} -o "${icon_out}/${ico}-${size}.png" "${svg}")
  endforeach()
  add_custom_command(OUTPUT "${icon_out}/${ico}.ico"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${icon_out}"
    ${commands}
    COMMAND "${PROJECT_SOURCE_DIR}/cmake/make-ico.sh" "${icon_out}/${ico}.ico" ${pngs}
    DEPENDS "${svg}" "${PROJECT_SOURCE_DIR}/cmake/make-ico.sh"
    COMMENT "Making ${ico}.ico"
    VERBATIM)
endfunction()
zestwick_windows_icon("${icon_art}/zestwick-companion.svg" app 16 24 32 48 64 256)
zestwick_windows_icon("${icon_art}/zestwick-tray.svg" tray 16 20 24 32)

set(ZW_APP_ICO "${icon_out}/app.ico")
set(ZW_TRAY_ICO "${icon_out}/tray.ico")
set(ZW_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/shell/win32/zestwick-companion.rc.in"
               "${CMAKE_CURRENT_BINARY_DIR}/zestwick-companion.rc" @ONLY)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/zestwick-companion.rc" PROPERTIES
  OBJECT_DEPENDS "${icon_out}/app.ico;${icon_out}/tray.ico")

file(GLOB windows_shell_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/shell/win32/*.cpp")
add_executable(zestwick-companion WIN32 ${windows_shell_sources} "${CMAKE_CURRENT_BINARY_DIR}/zestwick-companion.rc")
target_link_libraries(zestwick-companion PRIVATE zestwick_page_host zestwick_core zestwick_ui_assets user32 shell32 ole32 shlwapi)
target_link_options(zestwick-companion PRIVATE -municode)
zestwick_warnings(zestwick-companion)
