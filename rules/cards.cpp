#include "rules/cards.h"
