# The game's application: start-up, the resource check, error reports, the
# match start and return.
target_sources(soccer_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StartupTexts.cpp)

kv_add_test(soccer_app_startup_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/StartupTextsTest.cpp
  LIBS soccer_app)
