# Fails when a C++ source of the tree differs from what .clang-format makes of it, naming each such file.
#   cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P FormatCheck.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^build/")
set(unformatted "")
foreach(source IN LISTS sources)
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${source} WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    list(APPEND unformatted ${source})
  endif()
endforeach()
if(unformatted)
  list(JOIN unformatted "\n  " listed)
  message(FATAL_ERROR "not formatted (run clang-format -i on them):\n  ${listed}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources formatted")
