# The table reader and the record classes' Load, lookups and rules over arbitrary table texts,
# one of them a run (the input's first byte picks it).
game_fuzz(table_reader LABEL config
  SOURCES targets/TableReaderFuzz.cpp
  DEPS game_config)
