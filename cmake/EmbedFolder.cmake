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
  set(kept "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel "${ARG_FOLDER}" "${file}")
    if(NOT rel MATCHES "(^|/)\\.")
      list(APPEND kept "${file}")
    endif()
  endforeach()
  zestwick_embed_files(${target} BASE "${ARG_FOLDER}" FUNCTION ${ARG_FUNCTION} FILES ${kept})
endfunction()

# zestwick_embed_files(<target> BASE <dir> FUNCTION <name> FILES <file>...)
#
# The same table for a given list of files under <dir>, which may be produced
# by custom commands of the same directory (they are built before the table).
function(zestwick_embed_files target)
  cmake_parse_arguments(ARG "" "BASE;FUNCTION" "FILES" ${ARGN})
  set(files ${ARG_FILES})
  list(SORT files)
  # PE/COFF (Windows) has no hidden visibility, names its read-only section
  # .rdata and knows no GNU stack note.
  if(WIN32)
    set(asm ".section .rdata,\"dr\"\n")
    set(hidden "")
  else()
    set(asm ".section .rodata\n")
    set(hidden ".hidden")
  endif()
  set(decls "")
  set(rows "")
  set(i 0)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel "${ARG_BASE}" "${file}")
    set(sym "zw_embed_${ARG_FUNCTION}_${i}")
    string(REPLACE "\\" "\\\\" asm_path "${file}")
    string(REPLACE "\"" "\\\"" asm_path "${asm_path}")
    string(APPEND asm ".balign 16\n.globl ${sym}\n")
    if(hidden)
      string(APPEND asm "${hidden} ${sym}\n")
    endif()
    string(APPEND asm "${sym}:\n.incbin \"${asm_path}\"\n.globl ${sym}_end\n")
    if(hidden)
      string(APPEND asm "${hidden} ${sym}_end\n")
    endif()
    string(APPEND asm "${sym}_end:\n.byte 0\n")
    string(APPEND decls "extern \"C\" const char ${sym}[];\nextern \"C\" const char ${sym}_end[];\n")
    string(REPLACE "\\" "\\\\" cpp_rel "${rel}")
    string(REPLACE "\"" "\\\"" cpp_rel "${cpp_rel}")
    string(APPEND rows "      {\"${cpp_rel}\", std::string_view(${sym}, static_cast<std::size_t>(${sym}_end - ${sym}))},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  if(NOT WIN32)
    string(APPEND asm ".section .note.GNU-stack,\"\",@progbits\n")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed_${ARG_FUNCTION}")
  file(CONFIGURE OUTPUT "${out}.S" CONTENT "${asm}" @ONLY)
  file(CONFIGURE OUTPUT "${out}.cpp" CONTENT
"// Generated from ${ARG_BASE}; do not edit.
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
  set_source_files_properties("${out}.S" PROPERTIES OBJECT_DEPENDS "${files}")
  add_library(${target} STATIC "${out}.S" "${out}.cpp")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
endfunction()
