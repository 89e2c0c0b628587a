# The host pieces under test: the activity stand-in and the script runner.
if(TARGET host_runner)
  target_link_libraries(test_${area} PRIVATE host_runner)
endif()
target_link_libraries(test_${area} PRIVATE host_activity)

# The program itself. Scripts that end before any frame or on a picture leave
# nothing behind (the sanitizer build checks for leaks); a host preferences
# file nested 100,000 levels deep is refused and the game still starts.
if(TARGET dovetide)
  set(program_out ${CMAKE_CURRENT_BINARY_DIR}/program)
  string(REPEAT "[" 100000 open)
  string(REPEAT "]" 100000 close)
  file(WRITE ${program_out}/deep_host_prefs.json "{\"moreapp_name\": ${open}${close}}")
  foreach(script no_frame ends_on_shot)
    add_test(NAME program.${script}
      COMMAND dovetide --headless --script ${CMAKE_CURRENT_SOURCE_DIR}/assets/host/${script}.tour
              --out ${program_out}/${script} --seed 1)
  endforeach()
  add_test(NAME program.deep_host_prefs
    COMMAND dovetide --headless --script ${CMAKE_CURRENT_SOURCE_DIR}/assets/host/launch_anyway.tour
            --host-prefs ${program_out}/deep_host_prefs.json --out ${program_out}/deep_host_prefs --seed 1)
  set_tests_properties(program.no_frame program.ends_on_shot program.deep_host_prefs
    PROPERTIES ENVIRONMENT "${DOVETIDE_TEST_ENV}")
endif()
