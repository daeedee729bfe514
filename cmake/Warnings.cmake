# Warnings for our own code: every target of ours calls stampshop_warnings().
# GCC and Clang name the same intent differently: locals shadowing locals is "-Wshadow=local"
# for GCC; Clang's plain "-Wshadow" is the nearest (it also reports locals shadowing fields).
function(stampshop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wshadow)
  else()
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
endfunction()
