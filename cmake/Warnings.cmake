# Compiler flags every Dustmark target shares: warnings, sanitizers, include root.
add_library(dustmark_flags INTERFACE)
target_compile_options(dustmark_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
                       -Wno-missing-field-initializers)
target_include_directories(dustmark_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(dustmark_flags INTERFACE
  DUSTMARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  GLM_FORCE_SILENT_WARNINGS)
if(DUSTMARK_WERROR)
  target_compile_options(dustmark_flags INTERFACE -Werror)
endif()
if(DUSTMARK_ASAN)
  target_compile_options(dustmark_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(dustmark_flags INTERFACE -fsanitize=address,undefined)
endif()

# dustmark_library(NAME SOURCES... DEPS ...): one static library per source folder.
function(dustmark_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC dustmark_flags ${ARG_DEPS})
endfunction()
