# Lists the tests of one GoogleTest binary for CTest, each labelled with its layer and with the folder
# under tests/<layer>/ that its source file sits in (tests/game/merge/... is "game" and "merge"), so
# `ctest -L merge` runs one subsystem's tests. Run by CTest before the tests, like GoogleTest's own
# PRE_TEST discovery: the binary lists its tests as text (the names, kept as GoogleTest's discovery
# makes them) and as JSON (each test's source file), and a CTest script adding them is written.
#
# Called as mergeisle_discover_tests_write(EXECUTABLE <binary> OUTPUT <ctest file> LAYER <label>
#     [PREFIX <name prefix>] [WORKING_DIRECTORY <dir>] [PROPERTIES <name value>...])

# The folder label of a source file: the folder right under tests/<layer>/, or none for a file that
# sits in tests/<layer>/ itself. The path may be absolute or relative to the build folder.
function(mergeisle_folder_label file layer result)
  set(label "")
  if(file MATCHES "(^|/)tests/${layer}/([^/]+)/[^/]+$")
    set(label "${CMAKE_MATCH_2}")
  elseif(file MATCHES "(^|/)tests/${layer}/([^/]+)/")
    set(label "${CMAKE_MATCH_2}")
  endif()
  set(${result} "${label}" PARENT_SCOPE)
endfunction()

function(mergeisle_discover_tests_write)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "EXECUTABLE;OUTPUT;LAYER;PREFIX;WORKING_DIRECTORY" "PROPERTIES")
  get_filename_component(list_dir "${arg_OUTPUT}" DIRECTORY)
  set(json_file "${arg_OUTPUT}.json")
  execute_process(
    COMMAND "${arg_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${json_file}"
    WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS "${json_file}")
    message(FATAL_ERROR "Listing the tests of ${arg_EXECUTABLE} failed (${result}):\n${listing}")
  endif()

  # Source file of each test, by the name --gtest_filter takes ("Suite.Test", "Inst/Suite.Test/Case").
  file(READ "${json_file}" json)
  string(JSON suite_count LENGTH "${json}" testsuites)
  math(EXPR last_suite "${suite_count} - 1")
  foreach(i RANGE ${last_suite})
    string(JSON suite GET "${json}" testsuites ${i})
    string(JSON suite_name GET "${suite}" name)
    string(JSON test_count LENGTH "${suite}" testsuite)
    math(EXPR last_test "${test_count} - 1")
    foreach(j RANGE ${last_test})
      string(JSON test_name GET "${suite}" testsuite ${j} name)
      string(JSON test_file GET "${suite}" testsuite ${j} file)
      set("file_of_${suite_name}.${test_name}" "${test_file}")
    endforeach()
  endforeach()

  # The text listing, read as GoogleTest's discovery reads it, so each test keeps the name CTest
  # has always shown: "Suite.Test", and for a value-parameterised one "Inst/Suite.Test/Case" followed
  # by GoogleTest's print of the value when the case is named.
  # Semicolons inside a name must survive the split into lines.
  string(REPLACE [[;]] [[\;]] listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(REPLACE [[\;]] [[;]] line "${line}")
    if(line STREQUAL "" OR line MATCHES "gtest_main\\.cc")
      continue()
    endif()
    if(NOT line MATCHES "^  ")
      string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
      if(line MATCHES "#")
        string(REGEX REPLACE "/.*" "" pretty_suite "${line}")
        string(REGEX REPLACE ".*/[0-9]+[ .#]+TypeParam = (.*)" "\\1" type_parameter "${line}")
        set(type_suffix "<${type_parameter}>")
      else()
        set(pretty_suite "${suite}")
        set(type_suffix "")
      endif()
      string(REGEX REPLACE "^DISABLED_" "" pretty_suite "${pretty_suite}")
      continue()
    endif()
    string(STRIP "${line}" test)
    if(test MATCHES "#")
      string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" pretty_test "${test}")
    else()
      set(pretty_test "${test}")
    endif()
    string(REGEX REPLACE "^DISABLED_" "" pretty_test "${pretty_test}")
    string(REGEX REPLACE " +#.*" "" test "${test}")
    set(name "${arg_PREFIX}${pretty_suite}.${pretty_test}${type_suffix}")

    set(labels "${arg_LAYER}")
    mergeisle_folder_label("${file_of_${suite}.${test}}" "${arg_LAYER}" folder)
    if(NOT folder STREQUAL "")
      list(APPEND labels "${folder}")
    endif()

    string(APPEND script
      "add_test([=====[${name}]=====] [=====[${arg_EXECUTABLE}]=====] [=====[--gtest_filter=${suite}.${test}]=====]"
      " --gtest_also_run_disabled_tests)\n"
      "set_tests_properties([=====[${name}]=====] PROPERTIES WORKING_DIRECTORY [=====[${arg_WORKING_DIRECTORY}]=====]"
      " SKIP_REGULAR_EXPRESSION [=====[\\[  SKIPPED \\]]=====] LABELS [=====[${labels}]=====]")
    foreach(property IN LISTS arg_PROPERTIES)
      string(APPEND script " [=====[${property}]=====]")
    endforeach()
    string(APPEND script ")\n")
    if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
      string(APPEND script "set_tests_properties([=====[${name}]=====] PROPERTIES DISABLED TRUE)\n")
    endif()
  endforeach()
  file(WRITE "${arg_OUTPUT}" "${script}")
  file(REMOVE "${json_file}")
endfunction()
