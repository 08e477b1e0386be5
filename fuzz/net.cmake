game_fuzz(frame_splitter LABEL net
  SOURCES targets/FrameSplitterFuzz.cpp
  DEPS game_net)
