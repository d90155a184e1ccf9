# The libraries of the Windows build, as scripts/windows-deps leaves them in
# <build>/deps: imported targets under the names the Linux build uses.
set(ZESTWICK_WINDOWS_DEPS "${PROJECT_BINARY_DIR}/deps" CACHE PATH
    "Libraries cross-built by scripts/windows-deps")
set(deps "${ZESTWICK_WINDOWS_DEPS}")
foreach(needed include/nlohmann/json.hpp include/tl/expected.hpp lib/liblua5.4.a lib/libsodium.a
               lib/libgtest.a lib/libsvg_wasm.a)
  if(NOT EXISTS "${deps}/${needed}")
    message(FATAL_ERROR "${deps}/${needed} is missing: run scripts/windows-deps ${PROJECT_BINARY_DIR}")
  endif()
endforeach()

function(zestwick_imported_static name library)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${deps}/lib/${library}"
                        INTERFACE_INCLUDE_DIRECTORIES "${deps}/include")
endfunction()

add_library(zestwick_windows_headers INTERFACE)
target_include_directories(zestwick_windows_headers SYSTEM INTERFACE "${deps}/include")
add_library(nlohmann_json::nlohmann_json ALIAS zestwick_windows_headers)
add_library(tl::expected ALIAS zestwick_windows_headers)

zestwick_imported_static(zestwick_lua liblua5.4.a)
zestwick_imported_static(zestwick_sodium libsodium.a)
set_target_properties(zestwick_sodium PROPERTIES INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)

# The SVG renderer turned into C, with the runtime settings it was compiled with.
zestwick_imported_static(zestwick_svg_wasm libsvg_wasm.a)
set_target_properties(zestwick_svg_wasm PROPERTIES INTERFACE_COMPILE_DEFINITIONS
                      "WASM_RT_MEMCHECK_SIGNAL_HANDLER=0;WASM_RT_USE_STACK_DEPTH_COUNT=1")

zestwick_imported_static(GTest::gtest libgtest.a)
zestwick_imported_static(GTest::gtest_main libgtest_main.a)
set_target_properties(GTest::gtest_main PROPERTIES INTERFACE_LINK_LIBRARIES GTest::gtest)
zestwick_imported_static(GTest::gmock libgmock.a)
set_target_properties(GTest::gmock PROPERTIES INTERFACE_LINK_LIBRARIES GTest::gtest)
