# The autopilot plays one level on a fresh save, headless in the real program: a new player's first level asks how
# to steer, whichever level it is, and the run must answer it and complete the level (exit 0).
# -DBUSLINE=<program> -DCHOICE=<chapter:level> -DWORK=<folder>
set(dir ${WORK}/fresh-level-${CHOICE})
string(REPLACE ":" "-" dir ${dir})
file(REMOVE_RECURSE ${dir})
execute_process(COMMAND ${BUSLINE} --headless --log-level warn --consent yes --autoplay ${CHOICE} --data-dir ${dir}
                RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "\"outcome\": \"completed\"")
  message(FATAL_ERROR "level ${CHOICE} on a fresh save exited ${code}:\n${out}")
endif()
