/*
 * Defines the shared state, which starts at 0, before either step.
 */
#include "game/popups/AppReviewState.h"

int AppReviewState = 0;
