#pragma once

// The processor numbers its programs from 1: the user's own come first and are the only ones
// that can be saved, deleted or kept in a collection file; its presets follow.
constexpr int userPrograms = 30;
constexpr int allPrograms = 40;
