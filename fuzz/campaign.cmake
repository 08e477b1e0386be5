# Story scripts (the story table's text) through the story player on a headless host: every
# node started, tapped, skipped and chosen through, and the skip search from every node.
game_fuzz(story_script LABEL campaign
  SOURCES targets/StoryScriptFuzz.cpp
  DEPS game_campaign game_ui test_support)
target_compile_definitions(fuzz_story_script PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
