# Bakes the tiny fixture system offline into OUT with a copy of the fixture package cache, as
# the build would, and keeps the baker's output lines in OUT/log.txt for the tests to read.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY ${CACHE}/ DESTINATION ${OUT}/cache)
execute_process(
  COMMAND ${BAKER} --data ${DATA} --rings ${RINGS} --out ${OUT}/resources --cache ${OUT}/cache
          --offline
  OUTPUT_FILE ${OUT}/log.txt
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "texture_baker failed (${status}); see ${OUT}/log.txt")
endif()
