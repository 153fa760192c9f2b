# An autoplay run that --seconds or --frames stops before the level is over exits 1, and its last line is still a
# summary saying so.
# -DBUSLINE=<program> -DWORK=<folder>
function(play option value expected)
  set(dir ${WORK}/autoplay-cut-short${option})
  file(REMOVE_RECURSE ${dir})
  execute_process(COMMAND ${BUSLINE} --headless --log-level warn --skip-splash --autoplay 0:1 ${option} ${value}
                          --data-dir ${dir}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${out}" out)
  string(REGEX REPLACE "^.*\n" "" last "${out}")
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "--autoplay 0:1 ${option} ${value} exited ${code}, not 1: ${last}\n${err}")
  endif()
  string(JSON outcome ERROR_VARIABLE bad GET "${last}" outcome)
  if(bad)
    message(FATAL_ERROR "--autoplay 0:1 ${option} ${value}: the last line is no summary: ${last}")
  endif()
  string(JSON cause GET "${last}" cause)
  if(NOT outcome STREQUAL "failed" OR NOT cause STREQUAL expected)
    message(FATAL_ERROR "--autoplay 0:1 ${option} ${value}: ${last}")
  endif()
  message(STATUS "${option} ${value}: ${last}")
endfunction()
# Still in the menus (the first half second), and in the level (from about 2 s; level 1 takes over a minute).
play(--frames 30 "cut short by --frames")
play(--frames 300 "cut short by --frames")
play(--seconds 30 "cut short by --seconds")
