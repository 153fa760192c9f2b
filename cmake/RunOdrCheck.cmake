# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DCXX=... [-DLAUNCHER=...] -P RunOdrCheck.cmake (see OdrCheck.cmake)

if(NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
            -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_BUILD_TYPE= -DBUSLINE_TESTS=OFF
            -DBUSLINE_BENCHMARKS=OFF -DBUSLINE_ODR_LINK=ON "-DCMAKE_CXX_FLAGS=-O0 -flto=auto -fno-fat-lto-objects"
    OUTPUT_QUIET
    RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    file(REMOVE ${BINARY_DIR}/CMakeCache.txt)
    message(FATAL_ERROR "one-definition check: configuring ${BINARY_DIR} failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target busline_odr_link RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "one-definition check failed: two types share a name (above); rename one of them")
endif()
