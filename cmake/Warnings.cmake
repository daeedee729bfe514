# Warnings for our own code: every target of ours calls stampshop_warnings().
# -Wshadow=local (locals shadowing locals) is GCC's alone; Clang has no flag that narrow (its
# -Wshadow also reports parameters named like fields), so the GCC build is the one that checks it.
function(stampshop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
endfunction()
