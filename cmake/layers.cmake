# The layers of src/ include only downwards. Each layer's library is compiled
# against an include root of its own (build/layer_roots/<target>/) that holds
# links to the headers of the folders it may see, and nothing else: the folder
# itself and the ones below it, each without its gui/ subfolder. An include of a
# folder above ("search/..." from src/web) then fails with "file not found"
# instead of building; tests/layers/include_rules.cmake shows that it does.
#
#   orvanix_layer_root(<target> <folder>...)
#
# The folders are names under src/. The links are made when CMake configures;
# the globs are CONFIGURE_DEPENDS, so a header added later comes in on the next
# build.
function(orvanix_layer_root target)
  set(root ${CMAKE_BINARY_DIR}/layer_roots/${target})
  # Made afresh, so that a header removed or moved leaves no link behind.
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS ARGN)
    orvanix_header_links(${root}/${folder} ${PROJECT_SOURCE_DIR}/src/${folder})
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# The tests keep the same layers: the tests of a layer's folder under tests/ are
# compiled against its include root, and they include the helpers of the tests
# of the layers below as "tests/<folder>/<name>.h", through a second root:
#
#   orvanix_test_helper_root(<target> <folder>...)
#
# The folders are names under tests/ (search, app, ...).
function(orvanix_test_helper_root target)
  set(root ${CMAKE_BINARY_DIR}/test_helper_roots/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS ARGN)
    orvanix_header_links(${root}/tests/${folder} ${PROJECT_SOURCE_DIR}/tests/${folder})
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# Links in <root> to the headers of <folder> (not of its subfolders).
function(orvanix_header_links root folder)
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  file(MAKE_DIRECTORY ${root})
  foreach(header IN LISTS headers)
    cmake_path(GET header FILENAME name)
    file(CREATE_LINK ${header} ${root}/${name} SYMBOLIC)
  endforeach()
endfunction()
