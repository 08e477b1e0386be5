game_bench(protocol
  SOURCES ProtocolBench.cpp
  DEPS game_protocol)
