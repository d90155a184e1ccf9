# zestwick-companion: the desktop program (GTK 3, WebKitGTK 4.1, the tray via
# libayatana-appindicator3). Included from src/CMakeLists.txt; main.cpp is its entry.
pkg_check_modules(desktop_shell REQUIRED IMPORTED_TARGET
  gtk+-3.0 webkit2gtk-4.1 ayatana-appindicator3-0.1 x11)
pkg_check_modules(icon_render REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)

# The program's icons: its artwork (SVG) rendered to PNG at build time, then embedded.
add_executable(zestwick-render-icon "${PROJECT_SOURCE_DIR}/tools/render-icon/render_icon.cpp")
target_link_libraries(zestwick-render-icon PRIVATE PkgConfig::icon_render)
zestwick_warnings(zestwick-render-icon)

set(icon_art "${CMAKE_CURRENT_SOURCE_DIR}/app/icon")
set(icon_out "${CMAKE_CURRENT_BINARY_DIR}/icons")
set(icon_pngs "")
function(zestwick_render_icon svg size png)
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${icon_out}"
    COMMAND zestwick-render-icon "${svg}" ${size} "${png}"
    DEPENDS zestwick-render-icon "${svg}"
    COMMENT "Rendering ${png}"
    VERBATIM)
endfunction()
foreach(size 16 24 32 48 64 256)
  zestwick_render_icon("${icon_art}/zestwick-companion.svg" ${size} "${icon_out}/app-${size}.png")
  list(APPEND icon_pngs "${icon_out}/app-${size}.png")
endforeach()
zestwick_render_icon("${icon_art}/zestwick-tray.svg" 32 "${icon_out}/tray-32.png")
list(APPEND icon_pngs "${icon_out}/tray-32.png")
zestwick_embed_files(zestwick_icon_files BASE "${icon_out}" FUNCTION icon_files FILES ${icon_pngs})

file(GLOB desktop_shell_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/shell/gtk/*.cpp")
add_executable(zestwick-companion ${desktop_shell_sources})
target_link_libraries(zestwick-companion PRIVATE
  zestwick_core zestwick_ui_assets zestwick_icon_files PkgConfig::desktop_shell)
zestwick_warnings(zestwick-companion)
