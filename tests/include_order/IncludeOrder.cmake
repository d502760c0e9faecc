# The include order check: every quoted #include of engine/, game/ and app/ against FolderOrder.txt,
# and the check itself against a small tree that breaks each of its rules once.
add_executable(include_order_check ${CMAKE_CURRENT_LIST_DIR}/IncludeOrderCheck.cpp)
mergeisle_warnings(include_order_check)

add_test(NAME structure.IncludeOrder
  COMMAND include_order_check ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR}/FolderOrder.txt)
add_test(NAME structure.IncludeOrderCheckReportsEachBrokenRule
  COMMAND ${CMAKE_COMMAND} -DCHECK=$<TARGET_FILE:include_order_check>
    -DTREE=${CMAKE_CURRENT_LIST_DIR}/fixtures/tree
    -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/fixtures/IncludeOrderReport.txt
    -P ${CMAKE_CURRENT_LIST_DIR}/CheckFixtureTree.cmake)
set_tests_properties(structure.IncludeOrder structure.IncludeOrderCheckReportsEachBrokenRule
  PROPERTIES LABELS structure)
