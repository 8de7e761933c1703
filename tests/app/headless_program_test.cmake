# Runs the built program the way the README's headless command does, from the folder given as
# WORK_DIR, and checks that it exits 0 and writes the screenshot of frame 60 as a PNG at the
# path given relative to that folder.
#   cmake -DPROGRAM=... -DWORK_DIR=... -DUSER_DATA=... -P headless_program_test.cmake
foreach(var PROGRAM WORK_DIR USER_DATA)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(shot_name "program_headless_frame60.png")
file(REMOVE_RECURSE "${USER_DATA}")
file(REMOVE "${WORK_DIR}/${shot_name}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(
  COMMAND "${PROGRAM}" --headless --frames 120 --screenshot-at "60:${shot_name}"
          --user-data "${USER_DATA}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT exit_code STREQUAL "0")
  message(FATAL_ERROR "the program exited with ${exit_code}\n${out}\n${err}")
endif()
if(NOT EXISTS "${WORK_DIR}/${shot_name}")
  message(FATAL_ERROR "no screenshot at ${WORK_DIR}/${shot_name}\n${out}\n${err}")
endif()
file(READ "${WORK_DIR}/${shot_name}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${shot_name} is not a PNG (starts with ${signature})")
endif()
