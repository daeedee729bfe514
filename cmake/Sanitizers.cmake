# Sanitizer and fuzzing builds (scripts/test.sh makes one of each kind with Clang in a second
# folder, after the normal build and its tests):
#   -DSTAMPSHOP_SANITIZE=address,undefined  every target built with these sanitizers; any report
#                                           ends the program with an error, so the test fails
#   -DSTAMPSHOP_FUZZ=ON                     libFuzzer coverage in every target, and the fuzz
#                                           targets of fuzz/ (Clang only)
set(STAMPSHOP_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
option(STAMPSHOP_FUZZ "Build the libFuzzer targets in fuzz/ (Clang)" OFF)

if(STAMPSHOP_SANITIZE)
  add_compile_options(-fsanitize=${STAMPSHOP_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${STAMPSHOP_SANITIZE})
endif()
if(STAMPSHOP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "STAMPSHOP_FUZZ needs Clang (libFuzzer): configure with CXX=clang++ CC=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
