# Reading a large home-base map file (checked and turned into records) against a bare JSON
# parse of the same text.
game_bench(homebase
  SOURCES HomebaseBench.cpp
  DEPS game_homebase)
