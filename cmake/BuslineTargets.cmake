# Warnings as errors everywhere, and one helper per kind of target so that folders stay short.

function(busline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # g++ 12 at -O3 reports overlapping memcpy inside std::string concatenation that cannot happen (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# busline_library(NAME busline_core SOURCES a.cpp b.cpp DEPS glm::glm)
function(busline_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  busline_warnings(${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY BUSLINE_LIBRARIES ${ARG_NAME})
endfunction()

# busline_test(NAME core_tests SOURCES x.cpp DEPS busline_core [LABELS slow])
function(busline_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} busline_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  busline_warnings(${ARG_NAME})
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
