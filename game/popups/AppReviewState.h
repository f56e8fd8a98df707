#pragma once
// The store-review popup's state: 1 while the player is on the review page, 2 once back.

extern int AppReviewState;
