# Record, then replay: the autopilot plays level 1 of CHAPTER, `--replay` of its recorded run ends with the same
# summary and the same final state (exit 0) and leaves no file behind in the data folder. A replay of changed level
# data, and a damaged or truncated replay file, are refused with a message and exit 2, never a crash.
# -DBUSLINE=<program> -DCHAPTER=<n> -DSOURCE_ASSETS=<assets> -DWORK=<folder>
set(dir ${WORK}/replay-run-${CHAPTER})
file(REMOVE_RECURSE ${dir})
execute_process(COMMAND ${BUSLINE} --headless --log-level warn --consent no --skip-splash --autoplay ${CHAPTER}:1
                        --data-dir ${dir}/data
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "--autoplay ${CHAPTER}:1 exited ${code}\n${out}\n${err}")
endif()
string(STRIP "${out}" out)
string(REGEX REPLACE "^.*\n" "" recorded "${out}")
set(replay ${dir}/data/replays/last-${CHAPTER}-1.blreplay)
foreach(kept last best)
  if(NOT EXISTS ${dir}/data/replays/${kept}-${CHAPTER}-1.blreplay)
    message(FATAL_ERROR "no ${kept} replay after a completed level")
  endif()
endforeach()
file(GLOB before RELATIVE ${dir}/data ${dir}/data/*)

function(replay file expected_code out_var err_var)
  execute_process(COMMAND ${BUSLINE} --headless --log-level warn --replay ${file} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "--replay ${file} ${ARGN} exited ${code}, not ${expected_code}\n${out}\n${err}")
  endif()
  string(STRIP "${out}" out)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

replay(${replay} 0 replayed err)
string(REGEX REPLACE "^.*\n" "" replayed "${replayed}")
if(NOT replayed STREQUAL recorded)
  message(FATAL_ERROR "the replay ends otherwise:\n  recorded ${recorded}\n  replayed ${replayed}\n${err}")
endif()
file(GLOB after RELATIVE ${dir}/data ${dir}/data/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a replay changed the data folder: ${before} -> ${after}")
endif()

# Changed level data: the level's time limit, in a copy of the assets.
file(COPY ${SOURCE_ASSETS}/ DESTINATION ${dir}/assets)
file(READ ${dir}/assets/levels/chapter${CHAPTER}.json chapter)
string(JSON limit GET "${chapter}" levels 0 timeLimit)
math(EXPR limit "${limit} + 1")
string(JSON chapter SET "${chapter}" levels 0 timeLimit ${limit})
file(WRITE ${dir}/assets/levels/chapter${CHAPTER}.json "${chapter}")
replay(${replay} 2 out err --assets ${dir}/assets)
if(NOT err MATCHES "level 1 with vehicle [0-9]+: the level data has changed")
  message(FATAL_ERROR "changed level data: ${err}")
endif()
# Only formatting changed (the file rewritten as parsed): the same level data, it plays.
file(COPY ${SOURCE_ASSETS}/levels/chapter${CHAPTER}.json DESTINATION ${dir}/assets/levels)
file(READ ${dir}/assets/levels/chapter${CHAPTER}.json chapter)
string(JSON chapter SET "${chapter}" chapter ${CHAPTER})
file(WRITE ${dir}/assets/levels/chapter${CHAPTER}.json "${chapter}")
replay(${replay} 0 out err --assets ${dir}/assets)

# Damaged and truncated files, made with the coreutils (CMake writes no raw bytes).
file(SIZE ${replay} size)
math(EXPR middle "${size} / 2")
file(COPY_FILE ${replay} ${dir}/damaged.blreplay)
execute_process(COMMAND printf "\\377\\377\\377\\377"
                COMMAND dd of=${dir}/damaged.blreplay bs=1 seek=${middle} conv=notrunc status=none
                RESULT_VARIABLE code)
execute_process(COMMAND head -c ${middle} ${replay} OUTPUT_FILE ${dir}/truncated.blreplay)
file(WRITE ${dir}/text.blreplay "not a replay at all\n")
foreach(case damaged truncated text)
  replay(${dir}/${case}.blreplay 2 out err)
  if(NOT err MATCHES "${case}.blreplay: (the file is damaged|not a replay file)")
    message(FATAL_ERROR "${case} file: ${err}")
  endif()
endforeach()
