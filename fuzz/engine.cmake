game_fuzz(composite_format LABEL engine
  SOURCES targets/CompositeFormatFuzz.cpp
  DEPS engine_text)
