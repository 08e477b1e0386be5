game_fuzz(frame_splitter LABEL net
  SOURCES targets/FrameSplitterFuzz.cpp
  DEPS game_net)

game_fuzz(net_receive LABEL net
  SOURCES targets/NetReceiveFuzz.cpp
  DEPS game_net)

game_fuzz(version_file LABEL net
  SOURCES targets/VersionFileFuzz.cpp
  DEPS game_session)
