# A second copy of the game on a save in use: while another process holds the data directory's lock (flock(1) here,
# standing in for a running copy), the game says so in one line and exits 2 without touching the save, and
# `busline prefs` still reads it.
set(dir ${WORK_DIR}/save-in-use-data)
file(REMOVE_RECURSE ${dir})
execute_process(COMMAND ${BUSLINE} --headless --frames 30 --data-dir ${dir} RESULT_VARIABLE first ERROR_VARIABLE log)
if(NOT first EQUAL 0)
  message(FATAL_ERROR "the first run exited ${first}\n${log}")
endif()
file(SHA256 ${dir}/prefs.db before)

execute_process(COMMAND flock ${dir}/busline.lock ${BUSLINE} --headless --frames 30 --data-dir ${dir}
                RESULT_VARIABLE second OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT second EQUAL 2)
  message(FATAL_ERROR "a copy on a save in use exited ${second}, not 2\n${err}")
endif()
string(STRIP "${err}" err)
if(NOT err MATCHES "in use by another running copy" OR err MATCHES "\n")
  message(FATAL_ERROR "expected one line saying the save is in use, got:\n${err}")
endif()
file(SHA256 ${dir}/prefs.db after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the refused copy changed the save")
endif()

execute_process(COMMAND flock ${dir}/busline.lock ${BUSLINE} prefs --data-dir ${dir}
                RESULT_VARIABLE prefs OUTPUT_VARIABLE json ERROR_VARIABLE err)
if(NOT prefs EQUAL 0)
  message(FATAL_ERROR "prefs on a save in use exited ${prefs}\n${err}")
endif()
string(JSON type ERROR_VARIABLE bad TYPE "${json}")
if(bad OR NOT type STREQUAL "OBJECT")
  message(FATAL_ERROR "prefs on a save in use printed no JSON object: ${json}")
endif()
