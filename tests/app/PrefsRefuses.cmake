# What stands in place of the save, seen through the real program: `busline prefs` says that a damaged file is
# damaged and that a FIFO is not a file (exit 1, at once, never a blocked open or an empty `{}`); the game moves the
# FIFO aside and starts a fresh save.
set(dir ${WORK_DIR}/prefs-refuses-data)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND mkfifo ${dir}/prefs.db RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
execute_process(COMMAND ${BUSLINE} prefs --data-dir ${dir} TIMEOUT 60
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT err MATCHES "FIFO, not a regular file" OR NOT out STREQUAL "")
  message(FATAL_ERROR "prefs on a FIFO: exited ${code}\n${out}\n${err}")
endif()
execute_process(COMMAND ${BUSLINE} --headless --frames 30 --data-dir ${dir} TIMEOUT 60
                RESULT_VARIABLE code ERROR_VARIABLE log)
file(GLOB aside ${dir}/prefs.db.corrupt-*)
if(NOT code EQUAL 0 OR NOT aside OR NOT log MATCHES "a FIFO, not a regular file; moved it to")
  message(FATAL_ERROR "the game on a FIFO: exited ${code}, moved aside: ${aside}\n${log}")
endif()
execute_process(COMMAND ${BUSLINE} prefs --data-dir ${dir} RESULT_VARIABLE code OUTPUT_VARIABLE json)
string(JSON type ERROR_VARIABLE bad TYPE "${json}")
if(NOT code EQUAL 0 OR bad OR NOT type STREQUAL "OBJECT")
  message(FATAL_ERROR "prefs after the fresh start: exited ${code}: ${json}")
endif()

# A prefs table whose page says it holds no keys: readable, and not the truth.
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(COPY ${FIXTURE} DESTINATION ${dir})
file(RENAME ${dir}/zeroed-cell-count.db ${dir}/prefs.db)
execute_process(COMMAND ${BUSLINE} prefs --data-dir ${dir} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT err MATCHES "damaged" OR NOT out STREQUAL "")
  message(FATAL_ERROR "prefs on a damaged file: exited ${code}\n${out}\n${err}")
endif()
