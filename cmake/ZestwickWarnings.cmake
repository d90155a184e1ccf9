# Warnings for the project's own targets (never for the system headers).
function(zestwick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                         -Wno-missing-field-initializers)
  if(ZESTWICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
