# The daily rewards in the real program on a shifted clock: the reward window's Claim pressed through its button at
# 0, 25, 26 and 50 hours gives day 1 (600 cash), day 2 (vehicle 2), nothing (the same day), day 3 (1500 cash).
set(dir ${WORK_DIR}/daily-rewards-clock)
file(REMOVE_RECURSE ${dir})
foreach(hours 0 25 26 50)
  execute_process(COMMAND ${BUSLINE} --headless --skip-splash --consent yes --data-dir ${dir} --menu-screen reward
                          --seconds 4 --clock-offset-hours ${hours}
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE log)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the run at +${hours} h exited ${code}:\n${log}")
  endif()
endforeach()
execute_process(COMMAND ${BUSLINE} prefs --data-dir ${dir} OUTPUT_VARIABLE json RESULT_VARIABLE code)
foreach(pair "XP;2100" "Bus2;1" "LastReward;3")
  list(GET pair 0 key)
  list(GET pair 1 expected)
  string(JSON value ERROR_VARIABLE missing GET "${json}" ${key} value)
  if(missing OR NOT value EQUAL expected)
    message(FATAL_ERROR "\"${key}\" is \"${value}\", not ${expected}: ${json}")
  endif()
endforeach()
