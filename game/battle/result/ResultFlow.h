#pragma once
// Where the result screen stands: its flow step, its presentation state and whether the
// current touch was already taken. The scene owns it; a page that moves the screen on
// (the rank-up layer) writes it through a reference.

struct ResultFlow {
    int step = 0;
    int presentState = 0;
    bool touchConsumed = false;
};
