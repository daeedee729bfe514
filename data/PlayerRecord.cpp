/*
 * Stamps a default-constructed player record with the current Unix time; copies keep theirs.
 */
#include "data/PlayerRecord.h"

#include "core/Util.h"

namespace Quillon::Core {

UPlayer::UPlayer() { StartTime = Util::NowUnixTime(); }

}  // namespace Quillon::Core
