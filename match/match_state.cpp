#include "match/match_state.h"
