# Each folder is one subsystem; a new file dropped into it is picked up on the next build.
function(stashkit_glob out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A folder's headers are reached only through links made for the target that owns them, in a
# tree of the build folder that holds nothing else. A file so sees the headers of its own
# folder and of the targets it links, and no others: an include of a higher layer fails to
# compile instead of waiting for a reviewer.
function(stashkit_expose target scope dir)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.hpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  stashkit_expose_headers(${target} ${scope} ${headers})
endfunction()

function(stashkit_expose_headers target scope)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${header})
    get_filename_component(dir ${path} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${dir})
    file(CREATE_LINK ${header} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# One library per folder (its programs' entry points aside), linked to the layers below it.
function(stashkit_layer target dir)
  stashkit_glob(sources ${dir})
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  add_library(${target} STATIC ${sources})
  stashkit_expose(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC stashkit_flags ${ARGN})
endfunction()
