target_compile_definitions(test_drawables PRIVATE
  DOVETIDE_FALLBACK_FONT_FOR_TESTS="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
target_include_directories(test_drawables PRIVATE ${PROJECT_SOURCE_DIR}/engine/src)
