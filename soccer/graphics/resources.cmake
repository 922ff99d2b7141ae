# Resource libraries and byte streams (CLibrary, CStream, CZlibStream).
find_package(ZLIB REQUIRED)
add_library(soccer_resources STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Stream.cpp)
target_include_directories(soccer_resources PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(soccer_resources PUBLIC platform_pe platform_base ZLIB::ZLIB PRIVATE kv_warnings)

kv_add_test(soccer_resources_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/StreamTest.cpp
  LIBS soccer_resources respack_core)
