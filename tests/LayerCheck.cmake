# Fails when an include crosses a layer the wrong way, naming file, line and rule for each; quiet when green.
#   cmake -DSOURCE_DIR=... -DLIBRARY_DIRS="platform/core;...;state;...;content" -P LayerCheck.cmake
# Every library exports the repository root, so only this check keeps the layers apart:
#   platform/ includes no game folder, content/ or app/ header;
#   a game folder (LIBRARY_DIRS outside platform/ and content) includes no content/ or app/ header;
#   a folder's internal/ headers are included from that folder only, or from its tests (tests/<folder>/) and its
#   benchmarks (bench/<folder less platform/>/), which measure it from inside;
#   platform tests build no sources from outside platform/ and tests/.
cmake_minimum_required(VERSION 3.25)

set(game_dirs "")
foreach(dir IN LISTS LIBRARY_DIRS)
  if(NOT dir MATCHES "^platform/" AND NOT dir STREQUAL "content")
    list(APPEND game_dirs ${dir})
  endif()
endforeach()
list(JOIN game_dirs "|" game_alternatives)
set(game_regex "^(${game_alternatives})/")
set(upper_regex "^(content|app)/")

set(violations "")

# Appends "file:line: rule" for the first line of `file` equal to `text`; the line is looked up only on failure.
function(report file text rule)
  file(STRINGS ${SOURCE_DIR}/${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line STREQUAL text)
      break()
    endif()
  endforeach()
  set(violations "${violations}\n  ${file}:${number}: ${rule}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp
     ${SOURCE_DIR}/*.inl)
list(FILTER sources EXCLUDE REGEX "^build/")
foreach(file IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  get_filename_component(dir ${file} DIRECTORY)
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    # A path relative to the including file counts as the root-relative path it names.
    if(EXISTS ${SOURCE_DIR}/${dir}/${header})
      get_filename_component(resolved ${SOURCE_DIR}/${dir}/${header} ABSOLUTE)
      file(RELATIVE_PATH header ${SOURCE_DIR} ${resolved})
    endif()

    if(file MATCHES "^platform/" AND (header MATCHES "${game_regex}" OR header MATCHES "${upper_regex}"))
      report(${file} "${line}" "platform/ includes a game, content/ or app/ header: ${header}")
    elseif(file MATCHES "${game_regex}" AND header MATCHES "${upper_regex}")
      report(${file} "${line}" "a game folder includes a content/ or app/ header: ${header}")
    endif()

    if(header MATCHES "^(.+)/internal/")
      set(owner ${CMAKE_MATCH_1})
      string(FIND "${file}" "${owner}/" inside)
      string(FIND "${file}" "tests/${owner}/" inTests)
      string(REGEX REPLACE "^platform/" "" leaf ${owner})
      string(FIND "${file}" "bench/${leaf}/" inBench)
      if(NOT inside EQUAL 0 AND NOT inTests EQUAL 0 AND NOT inBench EQUAL 0)
        report(${file} "${line}"
               "${owner}/internal/ is included from outside ${owner}/, its tests and benchmarks: ${header}")
      endif()
    endif()
  endforeach()
endforeach()

# Platform tests compile engine code and their own support only.
file(GLOB_RECURSE platformTestLists RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/tests/platform/CMakeLists.txt
     ${SOURCE_DIR}/tests/platform/*/CMakeLists.txt)
foreach(list IN LISTS platformTestLists)
  file(STRINGS ${SOURCE_DIR}/${list} lines REGEX "PROJECT_SOURCE_DIR}/")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "PROJECT_SOURCE_DIR}/[^ \t)\"]+" paths "${line}")
    foreach(path IN LISTS paths)
      string(REPLACE "PROJECT_SOURCE_DIR}/" "" path "${path}")
      if(NOT path MATCHES "^(platform|tests)/")
        report(${list} "${line}" "a platform test builds a source from outside platform/ and tests/: ${path}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "layer rules broken (see docs/ARCHITECTURE.md):${violations}")
endif()
