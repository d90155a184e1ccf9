# zestwick_embed_folder(<target> FOLDER <dir> FUNCTION <name>)
#
# Builds a static library <target> that holds every file under <dir> (dot files
# excluded) and defines `std::span<const zw::EmbeddedFile> zw::<name>()`: the
# files' paths relative to <dir> with '/' separators, sorted, and their exact
# bytes. Bytes are pulled in with the assembler's .incbin, so large files cost
# nothing at configure time; adding a file to the folder re-runs the configure
# step and adds it to the table without code changes.
function(zestwick_embed_folder target)
  cmake_parse_arguments(ARG "" "FOLDER;FUNCTION" "" ${ARGN})
  file(GLOB_RECURSE files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${ARG_FOLDER}/*")
  list(SORT files)
  set(asm ".section .rodata\n")
  set(decls "")
  set(rows "")
  set(deps "")
  set(i 0)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel "${ARG_FOLDER}" "${file}")
    if(rel MATCHES "(^|/)\\.")
      continue()
    endif()
    set(sym "zw_embed_${ARG_FUNCTION}_${i}")
    string(REPLACE "\\" "\\\\" asm_path "${file}")
    string(REPLACE "\"" "\\\"" asm_path "${asm_path}")
    string(APPEND asm ".balign 16\n.globl ${sym}\n.hidden ${sym}\n${sym}:\n.incbin \"${asm_path}\"\n"
                      ".globl ${sym}_end\n.hidden ${sym}_end\n${sym}_end:\n.byte 0\n")
    string(APPEND decls "extern \"C\" const char ${sym}[];\nextern \"C\" const char ${sym}_end[];\n")
    string(REPLACE "\\" "\\\\" cpp_rel "${rel}")
    string(REPLACE "\"" "\\\"" cpp_rel "${cpp_rel}")
    string(APPEND rows "      {\"${cpp_rel}\", std::string_view(${sym}, static_cast<std::size_t>(${sym}_end - ${sym}))},\n")
    list(APPEND deps "${file}")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND asm ".section .note.GNU-stack,\"\",@progbits\n")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed_${ARG_FUNCTION}")
  file(CONFIGURE OUTPUT "${out}.S" CONTENT "${asm}" @ONLY)
  file(CONFIGURE OUTPUT "${out}.cpp" CONTENT
"// Generated from ${ARG_FOLDER}; do not edit.
#include \"common/embedded.hpp\"

${decls}
namespace zw {
std::span<const EmbeddedFile> ${ARG_FUNCTION}() {
  static const EmbeddedFile files[] = {
${rows}      {std::string_view(), std::string_view()},
  };
  return std::span<const EmbeddedFile>(files, sizeof(files) / sizeof(files[0]) - 1);
}
}  // namespace zw
" @ONLY)
  set_source_files_properties("${out}.S" PROPERTIES OBJECT_DEPENDS "${deps}")
  add_library(${target} STATIC "${out}.S" "${out}.cpp")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
endfunction()
