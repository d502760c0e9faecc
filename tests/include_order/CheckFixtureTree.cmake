# Runs the include order check on a tree that breaks each rule once: it must fail, and report exactly
# what EXPECTED holds. Usage: cmake -DCHECK=... -DTREE=... -DEXPECTED=... -P CheckFixtureTree.cmake
execute_process(COMMAND ${CHECK} ${TREE} ${TREE}/FolderOrder.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the check ended with ${status}, not 1, on a tree that breaks the order:\n${report}${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT report STREQUAL expected)
  message(FATAL_ERROR "the check reported:\n${report}\nbut ${EXPECTED} expects:\n${expected}")
endif()
