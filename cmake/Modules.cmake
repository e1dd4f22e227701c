# Warnings are errors for all of our own code.
add_library(skycaster_warnings INTERFACE)
target_compile_options(skycaster_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
# GCC 12 reports false -Wrestrict errors inside std::string at -O3 (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(skycaster_warnings INTERFACE -Wno-restrict)
endif()
target_include_directories(skycaster_warnings INTERFACE ${CMAKE_SOURCE_DIR})

# skycaster_module(NAME dir DEPS ...): a static library of every .cpp below dir.
# Header-only folders become interface libraries.
function(skycaster_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC skycaster_warnings ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE skycaster_warnings ${M_DEPS})
  endif()
endfunction()
