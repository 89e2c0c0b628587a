# The monkey's pieces: its options, places, routes, invariants and memory meter.
target_link_libraries(test_${area} PRIVATE host_monkey)

# Whole sessions of the program: one from start-up reaches every scene, and
# one from a scene leaves it and comes back; each fails on a broken invariant.
if(TARGET dovetide)
  set(monkey_out ${CMAKE_CURRENT_BINARY_DIR}/monkey)
  add_test(NAME monkey.every_scene
    COMMAND dovetide --headless --monkey 1 --events 6000 --out ${monkey_out}/every_scene)
  add_test(NAME monkey.revisit
    COMMAND dovetide --headless --monkey 2 --events 400 --start dish 2 --budget 80 --revisit
            --out ${monkey_out}/revisit)
  set_tests_properties(monkey.every_scene PROPERTIES
    ENVIRONMENT "${DOVETIDE_TEST_ENV}" FAIL_REGULAR_EXPRESSION "scenes never reached \\([1-9]")
  set_tests_properties(monkey.revisit PROPERTIES
    ENVIRONMENT "${DOVETIDE_TEST_ENV}" FAIL_REGULAR_EXPRESSION " DumAloo [0-9]+ \\([12]\\)")
endif()
