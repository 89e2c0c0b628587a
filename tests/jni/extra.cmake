# The JVM tests: the stand-in's classes, the VM started in-process.
target_link_libraries(test_${area} PRIVATE host_java)
target_compile_definitions(test_${area} PRIVATE DOVETIDE_STANDIN_HIDDEN_CLASSES="${DOVETIDE_STANDIN_HIDDEN_CLASSES}")
add_dependencies(test_${area} host_standin_hidden)
