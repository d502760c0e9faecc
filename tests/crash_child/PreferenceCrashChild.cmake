# The child program the preference store crash test starts and kills mid-flush. It lives outside
# tests/engine so the engine_tests glob leaves it alone.
add_executable(preference_crash_child ${CMAKE_CURRENT_LIST_DIR}/PreferenceStoreCrashChild.cpp)
target_link_libraries(preference_crash_child PRIVATE engine)
mergeisle_warnings(preference_crash_child)
add_dependencies(engine_tests preference_crash_child)
target_compile_definitions(engine_tests PRIVATE PREFERENCE_CRASH_CHILD="$<TARGET_FILE:preference_crash_child>")
target_link_libraries(engine_tests PRIVATE SQLite::SQLite3)  # the tests read the database file directly
