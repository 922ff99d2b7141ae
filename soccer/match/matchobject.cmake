# The match object: timers, the match rules, the camera; the match itself and
# its view as they come.
target_sources(soccer_match PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MatchRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchView.cpp)

kv_add_test(soccer_match_object_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/MatchRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/CameraTest.cpp
  LIBS soccer_match)
