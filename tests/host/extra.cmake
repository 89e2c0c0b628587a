# The host pieces under test: the activity stand-in and the script runner.
if(TARGET host_runner)
  target_link_libraries(test_${area} PRIVATE host_runner)
endif()
target_link_libraries(test_${area} PRIVATE host_activity)
