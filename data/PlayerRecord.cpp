/*
 * Stamps each newly made player with the current time as StartTime.
 */
#include "data/PlayerRecord.h"

#include "data/Util.h"

namespace Quillon::Core {

UPlayer::UPlayer() { StartTime = Util::NowUnixTime(); }

}  // namespace Quillon::Core
