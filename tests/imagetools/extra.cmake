# The sprite and texture tests draw through the render tests' headless fixture.
target_sources(test_${area} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/render/RenderFixture.cpp)
target_include_directories(test_${area} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/render)
