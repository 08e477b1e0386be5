game_fuzz(rich_text LABEL engine
  SOURCES targets/RichTextFuzz.cpp
  DEPS engine_ui)
game_fuzz(sensitive_words LABEL ui
  SOURCES targets/SensitiveWordsFuzz.cpp
  DEPS game_ui)
