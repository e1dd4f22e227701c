# The game: one static library from the seven game folders (each folder is
# one subsystem). Included by the top CMakeLists when present.
set(skycaster_game_dirs framework flow hero bots world ui services)
set(skycaster_game_srcs "")
foreach(dir ${skycaster_game_dirs})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
    file(GLOB_RECURSE dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND skycaster_game_srcs ${dir_srcs})
  endif()
endforeach()

add_library(skycaster_game STATIC ${skycaster_game_srcs})
target_link_libraries(skycaster_game PUBLIC skycaster_warnings skycaster_engine)
if(TARGET skycaster_sdk)
  target_link_libraries(skycaster_game PUBLIC skycaster_sdk)
endif()
