#pragma once

// Qt's raster painter runs AVX code that may leave the upper halves of the vector registers in
// use. On many Intel processors every SSE instruction after that pays a state-transition penalty
// until they are cleared, which made the EQ curves' maths inside a paint fifteen times slower
// than the same maths elsewhere. Call this before such maths; it does nothing where the
// processor has no AVX.
void clearUpperVectorState();
