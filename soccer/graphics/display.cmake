# Pictures, surfaces, the display and the GDI holders (soccer_graphics).
add_library(soccer_graphics STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Com.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gdi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchPictures.cpp)
target_include_directories(soccer_graphics PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(soccer_graphics PUBLIC soccer_resources platform_display PRIVATE kv_warnings)

kv_add_test(soccer_graphics_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/PictureFixtures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/PictureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/DisplayTest.cpp
  LIBS soccer_graphics platform_text respack_core ZLIB::ZLIB)

kv_add_fuzzer(bx2_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/Bx2Fuzzer.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/PictureFixtures.cpp
  LIBS soccer_graphics respack_core ZLIB::ZLIB
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/Bx2Seeds.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/PictureFixtures.cpp)
kv_add_fuzzer(act_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/ActFuzzer.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/PictureFixtures.cpp
  LIBS soccer_graphics respack_core ZLIB::ZLIB
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/ActSeeds.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/PictureFixtures.cpp)
