#pragma once
// The generated wire messages live in the namespace of their schema package; our code names
// that namespace Proto (Proto::CmdLevelUpHeroReqMsg). Nothing of ours goes into it.

namespace com::belvatt::orlisk::protocol {}

namespace game {
namespace Proto = ::com::belvatt::orlisk::protocol;
}  // namespace game
