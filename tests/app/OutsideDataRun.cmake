# The real program on a modder's assets folder: a configuration that does not parse starts the game with the built-in
# one and a log line; SIGTERM during the build of a large world ends the run cleanly and soon, with the store
# committed. `timeout` sends the signal, and kills the program 3 s later if it is still running (a loaded machine
# under the sanitizers needs the margin; unstopped, the build runs on for about 4 s).
set(assets ${WORK}/outside-assets)
set(dir ${WORK}/outside-data)
file(REMOVE_RECURSE ${assets} ${dir})
file(MAKE_DIRECTORY ${assets}/levels)
file(WRITE ${assets}/config.json "{\"links\": {\"rate\": 1e400}}")
file(COPY ${SOURCE_ASSETS}/levels/chapter1.json DESTINATION ${assets}/levels)
# Chapter 0 on the largest ground there may be: seconds of building.
file(READ ${SOURCE_ASSETS}/levels/chapter0.json chapter0)
string(REPLACE "\"size\": [600, 600]" "\"size\": [4000, 4000]" big "${chapter0}")
if(big STREQUAL chapter0)
  message(FATAL_ERROR "chapter0.json has no environment size to enlarge")
endif()
file(WRITE ${assets}/levels/chapter0.json "${big}")

execute_process(COMMAND timeout --preserve-status -s TERM -k 3 3 ${BUSLINE} --headless --level 0:1 --assets ${assets} --data-dir ${dir}
                        --log-level debug
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE log)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "after SIGTERM the run exited ${code} (137: it was still running 3 s later)\n${log}")
endif()
if(NOT log MATCHES "config.json: not valid JSON \\(\"links.rate\": number overflow parsing '1e400'\\); every default kept")
  message(FATAL_ERROR "the bad configuration was not reported\n${log}")
endif()
if(NOT log MATCHES "the build was stopped")
  message(WARNING "the signal did not arrive during the build (a fast machine?)\n${log}")
endif()
execute_process(COMMAND ${BUSLINE} prefs --data-dir ${dir} RESULT_VARIABLE prefs OUTPUT_VARIABLE json)
string(JSON level ERROR_VARIABLE missing GET "${json}" CurrentLevel value)
if(NOT prefs EQUAL 0 OR missing OR NOT level EQUAL 1)
  message(FATAL_ERROR "the store was not committed: ${json}")
endif()
