# The whole client on the sample account and on the large one against the local server's own
# code: start-up to the main screen paced at 60 frames a second against the same start-up
# unthrottled, the peak memory once every window has been open, and the main thread's work in
# each frame of what a player does (start-up, every window, a battle, the home base, scrolled
# lists); an event's subscriptions at scale and the hero badges' rebuild on a team change.
game_bench(client
  SOURCES ClientBench.cpp EventBench.cpp FrameWorkBench.cpp
  DEPS client_host game_boot gallery_core)
target_compile_definitions(bench_client PRIVATE GAME_ASSETS_ROOT="${PROJECT_SOURCE_DIR}/assets"
  GAME_LARGE_DIR="${GAME_LARGE_DIR}")
# The large account's benchmarks run on the data set the build makes.
add_dependencies(bench_client large_data)
