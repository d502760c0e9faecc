# Checks that discovery labels tests by their subsystem folder: a few suites whose source files sit in
# known folders must carry exactly their layer and that folder, as CTest lists them.
#     cmake -D BUILD_DIR=<build folder> -D CTEST=<ctest> -P CheckTestLabels.cmake

# Test name pattern; the labels each such test carries, comma-separated, as CTest sorts them.
set(cases
  "^AnimatorTest\\." "anim,engine"
  "^MergeBoardTest\\." "game,merge"
  "^IslandSceneTest\\." "game,resource"
  "^e2e\\.MergeBoard\\." "e2e")

set(failures "")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} pattern)
  list(GET cases ${j} expected)
  string(REPLACE "," ";" expected "${expected}")
  execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" --show-only=json-v1 -R "${pattern}"
    OUTPUT_VARIABLE json ERROR_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ctest could not list the tests (${result})")
  endif()
  string(JSON tests LENGTH "${json}" tests)
  if(tests EQUAL 0)
    string(APPEND failures "no test matches ${pattern}\n")
    continue()
  endif()
  math(EXPR last_test "${tests} - 1")
  foreach(t RANGE ${last_test})
    string(JSON name GET "${json}" tests ${t} name)
    string(JSON properties LENGTH "${json}" tests ${t} properties)
    set(labels "")
    math(EXPR last_property "${properties} - 1")
    foreach(p RANGE ${last_property})
      string(JSON property GET "${json}" tests ${t} properties ${p} name)
      if(property STREQUAL "LABELS")
        string(JSON values LENGTH "${json}" tests ${t} properties ${p} value)
        math(EXPR last_value "${values} - 1")
        foreach(v RANGE ${last_value})
          string(JSON label GET "${json}" tests ${t} properties ${p} value ${v})
          list(APPEND labels "${label}")
        endforeach()
      endif()
    endforeach()
    if(NOT labels STREQUAL expected)
      string(APPEND failures "${name} is labelled '${labels}', not '${expected}'\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
