# The local HTTP server of the network tests. Debian builds cpp-httplib as a
# library with these options, so the header must see the same ones.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(test_${area} PRIVATE PkgConfig::CPP_HTTPLIB Threads::Threads)
