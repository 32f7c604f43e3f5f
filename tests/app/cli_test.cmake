# Runs the program the way a person does, on the shipped system description:
#   cmake -DSOLAR=path/to/solar -DWORK=scratch/folder -P cli_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect_contains haystack needle what)
  string(FIND "${haystack}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: expected to find '${needle}' in:\n${haystack}")
  endif()
endfunction()

function(run_solar out_var code_var)
  execute_process(COMMAND "${SOLAR}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

# The load, frame by frame, with its messages, and the state afterwards.
run_solar(out code --headless --scene Solar/Scenes/Main --frames 30 --print-messages --print-state
          --dump "${WORK}/dump.txt" --seed 7)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "headless run failed (${code}):\n${out}")
endif()
foreach(expected "frame 1: Loading system data..." "frame 3: Generate objects... 1"
                 "frame 3: Generate objects... 10" "frame 4: Generate objects... 20"
                 "Refresh system...\n" "Refresh system... 43 / 0" "Wellcome passengers!"
                 "body Sun parent=SolarSystem" "body Moon parent=Earth" "body Saturn Rings parent=Saturn"
                 "body Main Belt parent=Sun" "body Charon parent=Pluto"
                 "ship target=Earth " "system mode=Realistic time=251 bodies=43 frame=30")
  expect_contains("${out}" "${expected}" "headless run")
endforeach()

# The dump, turned back into a description, loads into the same bodies.
# CMake reads CR LF as LF; the entries' own line ends are checked by the unit tests.
file(READ "${WORK}/dump.txt" dump)
expect_contains("${dump}" "Name=Earth\nCategory=Planet\n" "dump")
string(REPLACE "\n\n" "\nCREATE\n" description "${dump}")
file(WRITE "${WORK}/again.txt" "${description}END\n")
run_solar(again code --headless --frames 30 --print-state --data "${WORK}/again.txt"
          --dump "${WORK}/dump-again.txt" --seed 8)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "reloading the dump failed (${code}):\n${again}")
endif()
file(READ "${WORK}/dump-again.txt" dump_again)
if(NOT dump_again STREQUAL dump)
  message(FATAL_ERROR "the reloaded system differs from the dump it came from")
endif()
string(REGEX MATCHALL "body [^\n]*" bodies_first "${out}")
string(REGEX MATCHALL "body [^\n]*" bodies_again "${again}")
if(NOT bodies_first STREQUAL bodies_again)
  message(FATAL_ERROR "bodies differ after reloading:\n${bodies_first}\n---\n${bodies_again}")
endif()

# The shipped description is clean; a broken one is reported line by line.
run_solar(out code --check-data "${CMAKE_CURRENT_LIST_DIR}/../../assets/SolarSystemData.txt")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the shipped description has problems:\n${out}")
endif()
file(WRITE "${WORK}/broken.txt" "Name=A\nRadus=3\nRadius=big\nCREATE\nName=B\nParent=Nowhere\nCREATE\nName=C\nEND\n")
run_solar(out code --check-data "${WORK}/broken.txt")
if(NOT code EQUAL 1)
  message(FATAL_ERROR "a broken description should exit 1, got ${code}:\n${out}")
endif()
foreach(expected "line 2: unknown key \"Radus\"" "line 3: \"big\" is not a number"
                 "line 6: parent \"Nowhere\" is never defined" "line 8: this record is not closed")
  expect_contains("${out}" "${expected}" "check-data")
endforeach()

# Usage errors exit 2, failures to start exit 1, each with a message.
foreach(args "--frobnicate" "--frames;-3" "--headless;--scene;No/Such/Scene")
  run_solar(out code ${args})
  if(NOT code EQUAL 2)
    message(FATAL_ERROR "'${args}' should exit 2, got ${code}:\n${out}")
  endif()
  expect_contains("${out}" "solar:" "usage error message")
endforeach()
foreach(args "--headless;--data;${WORK}/missing.txt" "--headless;--resources;${WORK}/none")
  run_solar(out code ${args})
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "'${args}' should exit 1, got ${code}:\n${out}")
  endif()
endforeach()
