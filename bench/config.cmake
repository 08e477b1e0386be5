# Loading every table of the sample set scaled to about 5 MB, against a raw line-and-cell
# split of the same bytes.
game_bench(config
  SOURCES TableBench.cpp
  DEPS game_config)
target_compile_definitions(bench_config PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets")
