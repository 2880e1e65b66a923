#pragma once

// Waits at least ms milliseconds while the GUI keeps handling events, so replies, timers and user
// input are processed during the wait. Anything may change meanwhile: callers re-read what they need.
// A wait of 0 returns at once without processing events. Returns the measured elapsed time.
int waitMs(unsigned ms);
