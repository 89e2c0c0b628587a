# The game started as the headless runner starts it, and the runner itself.
target_link_libraries(test_${area} PRIVATE host_runner host_activity)
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/hosts/desktop/program/Startup.cpp)
target_include_directories(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/hosts/desktop)
