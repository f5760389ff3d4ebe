# Compiles small sources with the include directories of one layer's target, as
# the build gives them to the target's own files (cmake -P, run by ctest):
#   SEES    folders under src/ whose headers must be found: one header of each,
#           included together, has to compile;
#   BLOCKS  folders under src/ above the layer: a header of each, included alone,
#           has to fail to compile because the compiler cannot find it. The header
#           exists in the tree, so the failure comes from the include rules and
#           from nothing else.
# Also: CXX (the compiler), INCLUDES (a file with the target's include
# directories, a CMake list), SOURCE_DIR (the tree's src/), WORK (a scratch folder).
foreach(input CXX INCLUDES SOURCE_DIR WORK SEES BLOCKS)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "include_rules.cmake: ${input} is not set")
  endif()
endforeach()

file(READ ${INCLUDES} include_dirs)
string(STRIP "${include_dirs}" include_dirs)
set(include_flags)
foreach(dir IN LISTS include_dirs)
  list(APPEND include_flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})

# The first header of a folder in name order; the folders' own names change too
# often for a fixed list here.
function(some_header folder out)
  file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
  list(SORT headers)
  list(LENGTH headers count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no header in src/${folder} to probe with")
  endif()
  list(GET headers 0 header)
  set(${out} ${header} PARENT_SCOPE)
endfunction()

function(compile name text result_var output_var)
  set(source ${WORK}/${name}.cpp)
  file(WRITE ${source} "${text}")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${include_flags} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

set(failures)
set(seen_text)
foreach(folder IN LISTS SEES)
  some_header(${folder} header)
  string(APPEND seen_text "#include \"${header}\"\n")
endforeach()
compile(sees "${seen_text}" result output)
if(NOT result EQUAL 0)
  list(APPEND failures "the headers of the layer's own folders do not compile:\n${seen_text}${output}")
endif()

foreach(folder IN LISTS BLOCKS)
  some_header(${folder} header)
  string(MAKE_C_IDENTIFIER ${folder} probe)
  compile(blocks_${probe} "#include \"${header}\"\n" result output)
  if(result EQUAL 0)
    list(APPEND failures "\"${header}\" (src/${folder}, a layer above) compiles")
  elseif(NOT output MATCHES "${header}"
         OR NOT output MATCHES "No such file or directory|file not found")
    # Failing for another reason would prove nothing about the include rules.
    list(APPEND failures "\"${header}\" fails, but not as a header not found:\n${output}")
  else()
    message(STATUS "not found, as it should be: \"${header}\"")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
