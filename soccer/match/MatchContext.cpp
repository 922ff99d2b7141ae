/*
 * Keeps one process-wide match pointer, null until set.
 */
#include "soccer/match/MatchContext.h"

namespace {
CMatchContext* g_matchContext = nullptr;
}

CMatchContext* MatchContext() { return g_matchContext; }
// The previous object is not deleted.
void SetMatchContext(CMatchContext* match) { g_matchContext = match; }
