# A normal run's log stays short where there is no sound card: the audio fallback is one line, and the sound
# library's own error lines do not reach the terminal. (With a sound card there is no fallback line at all.)
# -DBUSLINE=<program> -DWORK=<folder>
set(dir ${WORK}/quiet-audio)
file(REMOVE_RECURSE ${dir})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                        ${BUSLINE} --offscreen --skip-splash --consent yes --frames 20 --data-dir ${dir}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "an offscreen run exited ${code}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]*ALSA lib[^\n]*" alsa "${out}\n${err}")
string(REGEX MATCHALL "audio: (no sound device|driver \"dummy\")" fallback "${out}\n${err}")
list(LENGTH alsa alsaLines)
list(LENGTH fallback fallbackLines)
if(alsaLines GREATER 0 OR fallbackLines GREATER 1)
  message(FATAL_ERROR "the audio fallback took ${alsaLines} ALSA lines and ${fallbackLines} of its own:\n${err}")
endif()
