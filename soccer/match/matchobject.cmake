# The match object: timers, the match rules, the camera; the match itself and
# its view as they come.
target_sources(soccer_match PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MatchRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Soccer.cpp)
# The match is the game's application and holds the current state.
target_link_libraries(soccer_match PUBLIC soccer_app soccer_rules platform_window)

find_package(ZLIB REQUIRED)
kv_add_test(soccer_match_object_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/MatchRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/CameraTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/SoccerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MatchViewTest.cpp
    ${PROJECT_SOURCE_DIR}/soccer/graphics/tests/PictureFixtures.cpp
  LIBS soccer_match sdbwriter respack_core ZLIB::ZLIB)
