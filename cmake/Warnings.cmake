# Warnings for our own code: every target of ours calls stampshop_warnings().
function(stampshop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                         -Wno-missing-field-initializers)
endfunction()
