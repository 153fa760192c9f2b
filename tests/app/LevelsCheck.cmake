# `busline levels check` over a copy of the shipped levels with two fields broken in two levels: it prints both
# problems and exits 1. -DBUSLINE=<program> -DSOURCE_ASSETS=<assets> -DWORK=<folder>
set(assets ${WORK}/levels-check-assets)
file(REMOVE_RECURSE ${assets})
file(MAKE_DIRECTORY ${assets}/levels)
file(READ ${SOURCE_ASSETS}/levels/chapter0.json chapter)
string(JSON chapter SET "${chapter}" levels 1 timeLimit "\"long\"")
string(JSON chapter SET "${chapter}" levels 6 objective 7)
file(WRITE ${assets}/levels/chapter0.json "${chapter}")
execute_process(COMMAND ${BUSLINE} levels check --assets ${assets} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "levels check exited ${code}:\n${out}${err}")
endif()
foreach(expected "levels/chapter0.json: level 2: \"timeLimit\" must be a number"
                 "levels/chapter0.json: level 7: \"objective\" must be a string")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "levels check did not say '${expected}':\n${out}")
  endif()
endforeach()
