# --shot-level-time takes the screenshot at a moment of the level, in game seconds from its start; a level that
# does not last that long takes none and says so; --exit-after-shot ends the run there.
# -DBUSLINE=<program> -DWORK=<folder>
set(dir ${WORK}/level-shot)
file(REMOVE_RECURSE ${dir})
set(shot ${dir}/shot.png)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                        ${BUSLINE} --offscreen --no-vsync --skip-splash --consent yes --level 0:1 --seconds 4
                        --screenshot ${shot} --shot-level-time 1.5 --data-dir ${dir}/save
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT EXISTS ${shot})
  message(FATAL_ERROR "no screenshot (exit ${code})\n${out}\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "screenshot: ([0-9.]+) s of game time into the level")
  message(FATAL_ERROR "the shot does not say when it was taken\n${out}\n${err}")
endif()
if(CMAKE_MATCH_1 LESS 1.5 OR CMAKE_MATCH_1 GREATER 2.5)
  message(FATAL_ERROR "taken at ${CMAKE_MATCH_1} s into the level, asked for 1.5")
endif()

file(REMOVE ${shot})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                        ${BUSLINE} --offscreen --no-vsync --skip-splash --consent yes --level 0:1 --seconds 2
                        --screenshot ${shot} --shot-level-time 600 --data-dir ${dir}/save
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR EXISTS ${shot} OR NOT "${out}${err}" MATCHES "screenshot: not taken, no level was played")
  message(FATAL_ERROR "a level shorter than the shot's time took one or did not say so (exit ${code})\n${out}\n${err}")
endif()

file(REMOVE ${shot})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                        ${BUSLINE} --offscreen --no-vsync --skip-splash --consent yes --level 0:1 --seconds 300
                        --screenshot ${shot} --shot-level-time 1 --exit-after-shot --data-dir ${dir}/save
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT EXISTS ${shot} OR NOT "${out}${err}" MATCHES "the run ends here \\(--exit-after-shot\\)")
  message(FATAL_ERROR "--exit-after-shot did not end the run at the shot (exit ${code})\n${out}\n${err}")
endif()
