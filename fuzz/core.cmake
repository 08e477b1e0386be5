game_fuzz(core_text LABEL core
  SOURCES targets/CoreTextFuzz.cpp
  DEPS game_core)
