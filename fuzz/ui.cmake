game_fuzz(rich_text LABEL engine
  SOURCES targets/RichTextFuzz.cpp
  DEPS engine_ui)
