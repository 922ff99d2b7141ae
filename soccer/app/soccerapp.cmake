# The game's application: start-up, the resource check, error reports, the
# match start and return.
target_sources(soccer_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StartupTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissingFilesDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cursors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoccerApp.cpp)
# Start-up scans the team database, checks the libraries, plays the intro,
# sets up the display and builds the figures' colour tables.
target_link_libraries(soccer_app PUBLIC soccer_sim soccer_view soccer_graphics soccer_animation soccer_sound
  platform_video)

kv_add_test(soccer_app_startup_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/StartupTextsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/StartupDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MissingFilesDialogTest.cpp
  LIBS soccer_app)

find_package(ZLIB REQUIRED)
kv_add_test(soccer_app_start_match_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/StartMatchTest.cpp
    ${PROJECT_SOURCE_DIR}/soccer/graphics/tests/PictureFixtures.cpp
  LIBS soccer_app respack_core ZLIB::ZLIB)

kv_add_test(soccer_app_sound_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SoundWiringTest.cpp
  LIBS soccer_app respack_core)
